#include "game/playfield/particle_destroyer.h"

#include "engine/engine.h"

namespace game {

void ParticleDestroyer::start() { startRoutine(Destroyer()); }

eng::Routine ParticleDestroyer::Destroyer() {
  co_await eng::wait(Timer);
  eng::destroy(&object());
}

}  // namespace game
