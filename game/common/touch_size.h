#pragma once
// TouchSize holds the one rule every room's touch boxes follow: where the
// screen's physical size is known and the screen is a phone or a tablet,
// every box a child's finger hits (an item, a holder, a toy) is at least
// `minTouchCm` on the glass on its shorter side; a desktop, played with a
// mouse, keeps the boxes as they are. Its numbers are scene data; the scene
// that wants the rule carries one (the game scene on "GamePlay", the toy
// room on "ToyRoom").
//
// Which screen is which: with the pixel density known (the system's, or
// --dpi), a display whose diagonal is below `phoneInches` is a phone, below
// `desktopInches` a tablet, and anything larger a desktop; with the density
// unknown, a desktop.

#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class BoxCollider2D;
class Object;
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

enum class ScreenKind { Phone, Tablet, Desktop };

class TouchSize : public eng::Component {
 public:
  float minTouchCm = 1.5f;      // shorter side of every touch box on phones and tablets
  float phoneInches = 7.5f;     // displays with a smaller diagonal are phones
  float desktopInches = 13.5f;  // ... with this one or larger, desktops

  void awake() override;
  void onDestroy() override;

  // The kind of screen the camera shows.
  ScreenKind screenKind() const;
  // World units a touch box must measure at least; 0 on a desktop.
  float minTouchUnits() const;
  // The object's box collider made at least the minimum. A box fitted before
  // (the screen changed since) starts again from the size it had then.
  void fitTouchBox(eng::Object& o) const;

  // The scene's TouchSize, or null (no rule: boxes stay as they are).
  static TouchSize* active() { return active_; }
  // fitTouchBox of the scene's TouchSize, if there is one.
  static void fit(eng::Object& o) {
    if (active_) active_->fitTouchBox(o);
  }

  static void describe(eng::TypeBuilder<TouchSize>& t);

 private:
  struct Fitted {
    const eng::BoxCollider2D* box;
    unsigned long long id;
    eng::Vec2 size;  // before the fit
  };
  mutable std::unordered_map<const eng::Object*, Fitted> fitted_;
  static inline TouchSize* active_ = nullptr;
};

}  // namespace game
