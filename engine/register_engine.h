#pragma once
// Registers the engine's own component types (sprite renderer, colliders,
// audio source, animation, UI, particles). Idempotent. Apart from engine.h
// so that the game's registration can list them without the composition
// root's header.

namespace eng {

void registerEngineComponents();

}  // namespace eng
