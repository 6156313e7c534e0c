/*
 * Starts a coroutine that waits Timer seconds and then destroys the owning object, so a spawned
 * effect cleans up without its spawner tracking it.
 */
#include "game/playfield/particle_destroyer.h"

#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/registry.h"

namespace game {

void ParticleDestroyer::start() { startRoutine(Destroyer()); }

eng::Routine ParticleDestroyer::Destroyer() {
  co_await eng::wait(Timer);
  scene().destroy(&object());
}

void ParticleDestroyer::describe(eng::TypeBuilder<ParticleDestroyer>& t) {
  t.field("Timer", &ParticleDestroyer::Timer);
}

}  // namespace game
