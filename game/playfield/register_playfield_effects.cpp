/*
 * Adds the supporting components, such as animations, shadows, hints and particles, to the
 * engine's registry under fixed names. Each entry passes the type's describe function, through
 * which the registry learns the fields and methods bound by name.
 */
#include "engine/core/registry.h"
#include "game/playfield/object_animations.h"
#include "game/playfield/particle_destroyer.h"
#include "game/playfield/particle_script.h"
#include "game/playfield/reverse.h"
#include "game/playfield/shadow_creator.h"
#include "game/playfield/tutorial.h"
#include "game/register.h"

namespace game {

void registerPlayfieldEffectsComponents(eng::Registry& r) {
  r.add<ObjectAnimations>("ObjectAnimations", &ObjectAnimations::describe);
  r.add<Tutorial>("Tutorial", &Tutorial::describe);
  r.add<ShadowCreator>("ShadowCreator", &ShadowCreator::describe);
  r.add<ParticleScript>("ParticleScript", &ParticleScript::describe);
  r.add<ParticleDestroyer>("ParticleDestroyer", &ParticleDestroyer::describe);
  r.add<Reverse>("Reverse", &Reverse::describe);
}

}  // namespace game
