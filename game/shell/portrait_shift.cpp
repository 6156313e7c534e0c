#include "game/shell/portrait_shift.h"

#include "engine/engine.h"
#include "engine/core/registry.h"
#include "engine/platform/camera.h"
#include "engine/ui/ui.h"

namespace game {

namespace {
bool screenIsPortrait() {
  const eng::Camera& c = eng::engine().camera();
  return c.screenHeight() > c.screenWidth();
}
}  // namespace

void PortraitShift::start() {
  portrait_ = false;
  if (screenIsPortrait()) place(true);
}

void PortraitShift::update() {
  const bool p = screenIsPortrait();
  if (p != portrait_) place(p);
}

void PortraitShift::place(bool p) {
  const eng::Vec2 by = p ? portraitShift : eng::Vec2{-portraitShift.x, -portraitShift.y};
  for (const std::string& name : objects) {
    eng::Object* o = object().scene().findAny(name);
    if (auto* rect = o ? o->getComponent<eng::UIRect>() : nullptr) {
      rect->anchoredPosition.x += by.x;
      rect->anchoredPosition.y += by.y;
    }
  }
  portrait_ = p;
}

void PortraitShift::describe(eng::TypeBuilder<PortraitShift>& t) {
  t.field("objects", &PortraitShift::objects).field("portraitShift", &PortraitShift::portraitShift);
}

}  // namespace game
