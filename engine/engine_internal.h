#pragma once
// Declarations shared between the engine's own rooms; not for game code.

#include <exception>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace eng {

// Runs a lifecycle callback of `c` with the engine's error containment (one
// log line, the frame goes on); also safe before any Engine exists.
template <class F>
void callGuarded(Component* c, const char* where, F&& f) {
  if (Engine::exists()) {
    Engine::get().guarded(c, where, std::forward<F>(f));
    return;
  }
  try {
    f();
  } catch (const std::exception& e) {
    log(std::string("ERROR: ") + c->object().path() + " (" + c->typeName() + ") in " + where + ": " + e.what());
  } catch (...) {
    log(std::string("ERROR: ") + c->object().path() + " (" + c->typeName() + ") in " + where + ": unknown exception");
  }
}

// Each room registers its component types (called by registerEngineComponents).
void registerRenderComponents();   // SpriteRenderer, UIRect, Image, Button, Text (sprite.cpp / ui.cpp)
void registerPhysicsComponents();  // BoxCollider2D (physics.cpp)
void registerAudioComponents();    // AudioSource (audio.cpp)
void registerAnimationComponents();  // Animation, Animator (animation.cpp)
void registerParticleComponents();   // ParticleEmitter (particles.cpp)

}  // namespace eng
