/*
 * Starts a routine that waits out Timer without blocking the frame, then destroys the object
 * together with this component.
 */
#include "game/playfield/particle_destroyer.h"

#include "engine/engine.h"
#include "engine/core/registry.h"

namespace game {

void ParticleDestroyer::start() { startRoutine(Destroyer()); }

eng::Routine ParticleDestroyer::Destroyer() {
  co_await eng::wait(Timer);
  eng::destroy(&object());
}

void ParticleDestroyer::describe(eng::TypeBuilder<ParticleDestroyer>& t) { t.field("Timer", &ParticleDestroyer::Timer); }

}  // namespace game
