#pragma once
// A small animation component for any object with a sprite renderer. Flags
// select a mode; each frame the first selected mode, in the order below, runs
// one step:
//   1 objectSwing               rock about the start angle (per second)
//   2 changeAlpha               fade out (per second)
//   3 turn_smaller              spin and shrink, then destroy      (per frame)
//   4 turn                      spin                               (per frame)
//   5 smaller                   shrink to smallerSize, then destroy (per frame)
//   6 bigger                    grow to full size                  (per frame)
//   7 smaller_changeAlpha       shrink and fade, then destroy      (per frame)
//   8 bigger_changeAlpha        grow and fade in                   (per frame)
//   9 turn_smaller_changeAlpha  spin, shrink and fade, then hide   (per frame)

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class ObjectAnimations : public eng::Component {
 public:
  bool objectSwing = false;
  bool forward = false;  // swing direction: true turns by +7.5 x constant degrees per second
  float angle = 0;       // z component of the rotation quaternion at the start (not degrees)
  int constant = 0;      // -1 when the start z Euler angle exceeds 180 degrees, else 1
  bool changeAlpha = false;
  bool turn_smaller = false;
  float turnSmallerScalar = 0.02f;
  bool turn = false;
  float turnSpeedScalar = 5;
  bool smaller = false;
  float smallerSpeedScalar = 0.02f;
  float smallerSize = 0.5f;
  bool bigger = false;
  float biggerSpeedScalar = 0.02f;
  bool smaller_changeAlpha = false;
  float smallerChangeAlphaScalar = 0.02f;
  bool bigger_changeAlpha = false;
  float biggerChangeAlphaScalar = 0.02f;
  bool turn_smaller_changeAlpha = false;
  float turnSmallerChangeAlphaScalar = 0.02f;
  float delta = 1.5f;  // kept for the scenes; not read
  float speed = 2;     // kept for the scenes; not read

  void start() override;
  void update() override;
  // Alpha back to 1, mode 9 off, then the start step again (called for every
  // item when a level is laid out).
  void RestartAnim();

  float alpha() const { return alphaColor; }  // the alpha this component drives

  // Its scene binding: the public fields and operations by name (defined in its own source).
  static void describe(eng::TypeBuilder<ObjectAnimations>& t);

 private:
  void startStep();
  void applyAlpha();
  void addScale(float amount);
  void spin(float degrees);
  void destroySelf();

  float alphaColor = 0;
  eng::Vec3 startPos{0, 0, 0};  // not read
};

}  // namespace game
