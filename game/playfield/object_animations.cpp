/*
 * Steps one visual effect per frame on the owning object, chosen by the first set flag in a fixed
 * chain. startStep captures the sprite's alpha and the start rotation. update then turns, scales
 * or fades from that state through small helpers. A set flag blocks those tested after it, so
 * objectSwing must be off before any fade or shrink can run. The fades work on alphaColor, not the
 * sprite's own alpha, so startStep has to run before them.
 */
#include "game/playfield/object_animations.h"

#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/core/registry.h"

namespace game {

namespace {
// Swing: turning rate in degrees per second and the bound, as a quaternion z
// component (about 2.9 degrees either side of the start).
constexpr float kSwingDegreesPerSecond = 7.5f;
// A rotation by d about z has quaternion z = sin(d / 2), so near zero 0.025 gives d / 2 of about
// 1.43 degrees. At 7.5 degrees per second that bound is reached about 0.38 s after the start.
constexpr float kSwingBound = 0.025f;
// Spin of the modes 3 and 9, degrees per frame.
constexpr float kSpinDegrees = 5.0f;
// Mode 7 destroys the object below this scale.
constexpr float kSmallestFadingScale = 0.2f;
}  // namespace

void ObjectAnimations::start() { startStep(); }

void ObjectAnimations::startStep() {
  forward = true;
  if (auto* sr = object().getComponent<eng::SpriteRenderer>()) alphaColor = sr->color.a;
  angle = object().rotation().z;
  // sin(d / 2) rises up to 180 degrees and falls beyond it, so past 180 the turn is reversed to
  // keep z growing while forward is set.
  constant = object().localEulerAngles().z > 180.0f ? -1 : 1;
  startPos = object().position();
}

void ObjectAnimations::RestartAnim() {
  // Must come before startStep, which copies the sprite's alpha into alphaColor; otherwise the
  // next fade would begin at the faded value.
  if (auto* sr = object().getComponent<eng::SpriteRenderer>()) sr->color.a = 1.0f;
  turn_smaller_changeAlpha = false;
  startStep();
}

void ObjectAnimations::applyAlpha() {
  if (auto* sr = object().getComponent<eng::SpriteRenderer>()) sr->color.a = alphaColor;
}

void ObjectAnimations::addScale(float amount) {
  // The same amount is added to each axis rather than multiplied, while update judges progress by
  // x alone.
  object().setLocalScale(object().localScale() + eng::Vec3(amount, amount, amount));
}

void ObjectAnimations::spin(float degrees) { object().rotate(eng::Vec3(0, 0, degrees)); }

void ObjectAnimations::destroySelf() { scene().destroy(&object()); }

void ObjectAnimations::update() {
  const float dt = context().deltaTime();
  const float scaleX = object().localScale().x;

  if (objectSwing) {
    const float z = object().rotation().z;
    if (forward) {
      // The frame that finds z past the bound only flips the direction; turning back starts on the
      // next frame.
      if (z <= angle + kSwingBound)
        spin(dt * float(constant) * kSwingDegreesPerSecond);
      else
        forward = false;
    } else {
      if (z >= angle - kSwingBound)
        spin(dt * float(constant) * -kSwingDegreesPerSecond);
      else
        forward = true;
    }
  } else if (changeAlpha) {
    // From alpha 1 this takes about one second. The object stays in place, invisible, with the
    // flag still set.
    if (alphaColor >= 0) {
      alphaColor -= dt;
      applyAlpha();
    }
  } else if (turn_smaller) {
    spin(kSpinDegrees);
    if (scaleX >= 0)
      addScale(-turnSmallerScalar);
    else
      destroySelf();
  } else if (turn) {
    spin(turnSpeedScalar);
  } else if (smaller) {
    if (scaleX < smallerSize || scaleX < 0)
      destroySelf();
    else
      addScale(-smallerSpeedScalar);
  } else if (bigger) {
    // Setting exactly 1 when the next step would reach it avoids overshoot, for example 0.99 +
    // 0.02.
    if (scaleX + biggerSpeedScalar >= 1)
      object().setLocalScale(eng::Vec3(1, 1, 1));
    else
      addScale(biggerSpeedScalar);
  } else if (smaller_changeAlpha) {
    if (alphaColor < 0 || scaleX < kSmallestFadingScale) {
      destroySelf();
    } else {
      alphaColor -= smallerChangeAlphaScalar;
      applyAlpha();
      addScale(-smallerChangeAlphaScalar);
    }
  } else if (bigger_changeAlpha) {
    // Scale stops at exactly 1, so alpha can go on rising until it passes 1 and ends the mode.
    if (alphaColor > 1 || scaleX > 1) return;
    alphaColor += biggerChangeAlphaScalar;
    applyAlpha();
    if (scaleX + biggerChangeAlphaScalar >= 1)
      object().setLocalScale(eng::Vec3(1, 1, 1));
    else
      addScale(biggerChangeAlphaScalar);
  } else if (turn_smaller_changeAlpha) {
    spin(kSpinDegrees);
    if (scaleX < 0 || alphaColor < 0) {
      // Finished: the placed item hides itself, ready to be shown again next level.
      object().setLocalScale(eng::Vec3(1, 1, 1));
      turn_smaller_changeAlpha = false;
      if (auto* sr = object().getComponent<eng::SpriteRenderer>()) {
        sr->color.a = 1.0f;
        sr->setEnabled(false);
      }
      // Stops further updates of this component. alphaColor may still be below 0 here, so
      // startStep must read the restored alpha before another fade.
      setEnabled(false);
    } else {
      alphaColor -= turnSmallerChangeAlphaScalar;
      applyAlpha();
      addScale(-turnSmallerChangeAlphaScalar);
    }
  }
}

void ObjectAnimations::describe(eng::TypeBuilder<ObjectAnimations>& t) {
  // forward, angle and constant are bound too, but startStep overwrites them.
  t.field("objectSwing", &ObjectAnimations::objectSwing)
      .field("forward", &ObjectAnimations::forward)
      .field("angle", &ObjectAnimations::angle)
      .field("constant", &ObjectAnimations::constant)
      .field("changeAlpha", &ObjectAnimations::changeAlpha)
      .field("turn_smaller", &ObjectAnimations::turn_smaller)
      .field("turnSmallerScalar", &ObjectAnimations::turnSmallerScalar)
      .field("turn", &ObjectAnimations::turn)
      .field("turnSpeedScalar", &ObjectAnimations::turnSpeedScalar)
      .field("smaller", &ObjectAnimations::smaller)
      .field("smallerSpeedScalar", &ObjectAnimations::smallerSpeedScalar)
      .field("smallerSize", &ObjectAnimations::smallerSize)
      .field("bigger", &ObjectAnimations::bigger)
      .field("biggerSpeedScalar", &ObjectAnimations::biggerSpeedScalar)
      .field("smaller_changeAlpha", &ObjectAnimations::smaller_changeAlpha)
      .field("smallerChangeAlphaScalar", &ObjectAnimations::smallerChangeAlphaScalar)
      .field("bigger_changeAlpha", &ObjectAnimations::bigger_changeAlpha)
      .field("biggerChangeAlphaScalar", &ObjectAnimations::biggerChangeAlphaScalar)
      .field("turn_smaller_changeAlpha", &ObjectAnimations::turn_smaller_changeAlpha)
      .field("turnSmallerChangeAlphaScalar", &ObjectAnimations::turnSmallerChangeAlphaScalar)
      .field("delta", &ObjectAnimations::delta)
      .field("speed", &ObjectAnimations::speed)
      .method("RestartAnim", &ObjectAnimations::RestartAnim);
}

}  // namespace game
