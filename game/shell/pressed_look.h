#pragma once
// The pressed look of a button: while a finger holds the button on its
// object, the button shrinks a little and darkens, and springs back when the
// finger lets go or slides off. The Button keeps the rectangle of the press,
// so the smaller picture never loses the press.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class PressedLook : public eng::Component {
 public:
  float scale = 0.9f;                       // size while pressed
  eng::Color tint{0.8f, 0.8f, 0.8f, 1.0f};  // colour multiplier while pressed

  void update() override;
  void onDisable() override { show(false); }

  bool shown() const { return shown_; }

  static void describe(eng::TypeBuilder<PressedLook>& t);

 private:
  void show(bool pressed);

  bool shown_ = false;
  eng::Vec2 size_{0, 0};
  eng::Color color_;
};

}  // namespace game
