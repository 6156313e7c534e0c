#pragma once
// A small particle emitter. Effect templates are ordinary scene objects
// carrying an emitter; cloning the template where an effect is wanted starts
// the burst (on awake). Particles live in world units and do not follow the
// emitter once emitted; the renderer draws particles() with colourOf/sizeOf.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class Sprite;

class ParticleEmitter : public Component {
 public:
  ParticleEmitter() : Component(DrawKind::Particles) {}
  std::shared_ptr<Sprite> sprite;
  int burstCount = 20;
  float lifetime = 0.8f;  // seconds
  float speed = 3.0f;     // world units per second
  float spread = 360.0f;  // degrees around straight up
  float gravity = -4.0f;  // world units per second squared (y)
  Color startColor{1, 1, 0.6f, 1};
  Color endColor{1, 0.6f, 0.2f, 0};
  float startSize = 0.4f;  // world units
  float endSize = 0.1f;
  float speedVariation = 0.5f;  // each particle's speed is speed x (1 - up to this fraction)
  int sortingOrder = 30;
  bool playOnAwake = true;

  struct Particle {
    Vec2 pos, vel;
    float age = 0;
  };
  const std::vector<Particle>& particles() const { return particles_; }
  // A particle's age as a fraction of its life (0 new, 1 gone) and the colour
  // and size it has at that age (linear from start to end).
  float lifeFraction(const Particle& p) const;
  Color colourOf(const Particle& p) const;
  float sizeOf(const Particle& p) const;
  bool alive() const { return !particles_.empty(); }
  // A burst of burstCount particles at the object's world position (added to any still flying).
  void emit();
  void awake() override;
  void update() override;  // ages and moves the particles; the old ones go

 private:
  std::vector<Particle> particles_;
};

// Registers ParticleEmitter with the scene loader.
void registerParticleComponents();

}  // namespace eng
