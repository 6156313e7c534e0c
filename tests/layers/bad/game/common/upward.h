// A common header that reaches into the shell and into SDL.
#include <SDL.h>
#include "game/shell/main_menu.h"
