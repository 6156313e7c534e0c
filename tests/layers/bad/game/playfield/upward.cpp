// A play-field file that reaches up into the level set-up.
#include "game/levels/game_controller.h"
