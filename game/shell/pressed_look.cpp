/*
 * Polls the object's Button and changes its size and colour only when the pressed state flips: the
 * originals are saved at the press and put back at the release, or when the component is disabled.
 */
#include "game/shell/pressed_look.h"

#include "engine/core/object.h"
#include "engine/ui/ui.h"
#include "engine/core/registry.h"

namespace game {

void PressedLook::update() {
  auto* button = object().getComponent<eng::Button>();
  show(button && button->pressed() && button->interactable);
}

void PressedLook::show(bool pressed) {
  // Without this return a held press would save the already shrunk size, so a width of 100 would
  // go to 90, then 81.
  if (pressed == shown_) return;
  auto* rect = object().getComponent<eng::UIRect>();
  auto* image = object().getComponent<eng::Image>();
  if (pressed) {
    if (rect) {
      size_ = rect->sizeDelta;
      rect->sizeDelta = size_ * scale;
    }
    if (image) {
      color_ = image->color;
      image->color = {color_.r * tint.r, color_.g * tint.g, color_.b * tint.b, color_.a * tint.a};
    }
  } else {
    if (rect) rect->sizeDelta = size_;
    if (image) image->color = color_;
  }
  shown_ = pressed;
}

void PressedLook::describe(eng::TypeBuilder<PressedLook>& t) {
  t.field("scale", &PressedLook::scale).field("tint", &PressedLook::tint);
}

}  // namespace game
