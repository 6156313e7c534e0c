// A toy-room file that reaches the engine through the composition root and
// its globals instead of its scene's context.
#include "engine/engine.h"
#include "engine/core/context.h"

void openMenu() { eng::engine().loadScene(1); }
bool running() { return eng::Engine::exists(); }
