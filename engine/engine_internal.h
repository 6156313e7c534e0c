#pragma once
// Declarations shared between the engine's own rooms; not for game code.

namespace eng {

// Each room registers its component types (called by registerEngineComponents).
void registerRenderComponents();   // SpriteRenderer, UIRect, Image, Button, Text (sprite.cpp / ui.cpp)
void registerPhysicsComponents();  // BoxCollider2D (physics.cpp)
void registerAudioComponents();    // AudioSource (audio.cpp)
void registerAnimationComponents();  // Animation, Animator (animation.cpp)
void registerParticleComponents();   // ParticleEmitter (particles.cpp)

}  // namespace eng
