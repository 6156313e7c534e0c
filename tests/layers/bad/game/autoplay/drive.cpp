// Autoplay drives the engine it is handed: the composition root's header is
// its to use, and it may include every room below it; the running-engine
// shortcuts are not (it is handed its engine).
#include "engine/engine.h"
#include "game/shell/main_menu.h"

void frame(eng::Engine& engine) { engine.step(); }
void frameOfTheRunningOne() { eng::engine().step(); }
