// Particle bursts for the effect templates: every particle leaves the
// emitter's place at once in a random direction within the spread, falls
// with the gravity, fades and shrinks from its start to its end values.

#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/render/sprite.h"

namespace eng {

namespace {
// A scene file asking for more than this gets this many (and a log line).
constexpr int kMaxBurst = 2000;

// Does not limit f itself; the callers pass lifeFraction, which stays within 0 and 1.
float lerp(float a, float b, float f) { return a + (b - a) * f; }
}  // namespace

float ParticleEmitter::lifeFraction(const Particle& p) const {
  // A lifetime of zero, below zero or NaN counts as fully aged, which also avoids dividing by
  // zero.
  if (!(lifetime > 0)) return 1.0f;
  return std::clamp(p.age / lifetime, 0.0f, 1.0f);
}

Color ParticleEmitter::colourOf(const Particle& p) const {
  float f = lifeFraction(p);
  return Color{lerp(startColor.r, endColor.r, f), lerp(startColor.g, endColor.g, f), lerp(startColor.b, endColor.b, f),
               lerp(startColor.a, endColor.a, f)};
}

// With the default sizes, a particle aged 0.2 of 0.8 seconds is at a quarter of its life: 0.4 -
// 0.3 * 0.25 = 0.325 units. The lower bound matters when an end size is negative.
float ParticleEmitter::sizeOf(const Particle& p) const {
  return std::max(0.0f, lerp(startSize, endSize, lifeFraction(p)));
}

void ParticleEmitter::emit() {
  int count = burstCount;
  if (count > kMaxBurst) {
    log("EFFECTS: burst of " + std::to_string(count) + " particles on " + object().path() + " cut to " +
        std::to_string(kMaxBurst));
    count = kMaxBurst;
  }
  if (count <= 0) return;
  Vec3 origin = object().position();
  // Only x and y are tested, as particles take nothing else from the origin.
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) return;
  if (!services().random) return;  // no engine runs
  Random& random = *services().random;
  // Half the spread goes to each side of straight up: 90 degrees gives directions from 45 to 135,
  // and 360 the full circle.
  float half = std::clamp(spread, 0.0f, 360.0f) * 0.5f;
  float variation = std::clamp(speedVariation, 0.0f, 1.0f);
  particles_.reserve(particles_.size() + size_t(count));
  for (int i = 0; i < count; ++i) {
    // Angles are measured from straight up.
    float angle = glm::radians(90.0f + random.rangeFloat(-half, half));
    // Speed 3 with variation 0.5 gives 1.5 to 3. Variation is held to at most 1, since more could
    // turn the sign and send particles backwards.
    float v = speed * (1.0f - random.rangeFloat(0.0f, variation));
    particles_.push_back(Particle{Vec2(origin.x, origin.y), Vec2(std::cos(angle), std::sin(angle)) * v, 0.0f});
  }
}

void ParticleEmitter::awake() {
  if (playOnAwake) emit();
}

void ParticleEmitter::update() {
  if (particles_.empty()) return;
  float dt = clockDeltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so the move already uses the new speed: 3 upwards with
    // gravity -4 and a step of 0.1 becomes 2.6 and moves 0.26.
    p.vel.y += gravity * dt;
    p.pos += p.vel * dt;
  }
  // Removal follows ageing, so no expired particle is left in particles() after an update. With a
  // lifetime of zero or less, all go at the first one.
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [this](const Particle& p) { return !(p.age < lifetime); }),
      particles_.end());
}

namespace {
// The strings are the registered names, independent of the C++ members: renaming a member leaves
// them as they are, and a new setting needs its own line here.
void describeEmitter(TypeBuilder<ParticleEmitter>& t) {
  t.field("sprite", &ParticleEmitter::sprite)
      .field("burstCount", &ParticleEmitter::burstCount)
      .field("lifetime", &ParticleEmitter::lifetime)
      .field("speed", &ParticleEmitter::speed)
      .field("spread", &ParticleEmitter::spread)
      .field("gravity", &ParticleEmitter::gravity)
      .field("startColor", &ParticleEmitter::startColor)
      .field("endColor", &ParticleEmitter::endColor)
      .field("startSize", &ParticleEmitter::startSize)
      .field("endSize", &ParticleEmitter::endSize)
      .field("speedVariation", &ParticleEmitter::speedVariation)
      .field("sortingOrder", &ParticleEmitter::sortingOrder)
      .field("playOnAwake", &ParticleEmitter::playOnAwake)
      .method("emit", &ParticleEmitter::emit);
}
}  // namespace

void registerParticleComponents() { Registry::instance().add<ParticleEmitter>("ParticleEmitter", &describeEmitter); }

}  // namespace eng
