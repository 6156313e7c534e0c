// Autoplay drives the engine it is handed: the composition root's header and
// its shortcuts are its to use, and it may include every room below it.
#include "engine/engine.h"
#include "game/shell/main_menu.h"

void frame() { eng::engine().step(); }
