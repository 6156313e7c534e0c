/*
 * Defines the emitter's hooks and the registration as calls without effect.
 */
#include "engine/particles.h"

#include "engine/engine_internal.h"

namespace eng {

void ParticleEmitter::emit() {}
void ParticleEmitter::awake() {}
void ParticleEmitter::update() {}

void registerParticleComponents() {}

}  // namespace eng
