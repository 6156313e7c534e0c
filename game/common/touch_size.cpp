/*
 * Turns the screen's diagonal into a kind of screen, and that into a smallest touch box which
 * fitTouchBox applies to an object's collider. awake makes the component the shared active one
 * that TouchSize::fit uses. fitted_ keeps the size from before a box was grown, so fitting again
 * restores it first.
 */
#include "game/common/touch_size.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/context.h"
#include "engine/physics/physics.h"
#include "engine/platform/camera.h"

namespace game {

void TouchSize::awake() { active_ = this; }

void TouchSize::onDestroy() {
  if (active_ == this) active_ = nullptr;
}

ScreenKind TouchSize::screenKind() const {
  const float d = context().camera().displayInches();
  if (d <= 0) return ScreenKind::Desktop;
  if (d < phoneInches) return ScreenKind::Phone;
  if (d < desktopInches) return ScreenKind::Tablet;
  return ScreenKind::Desktop;
}

float TouchSize::minTouchUnits() const {
  if (screenKind() == ScreenKind::Desktop) return 0;
  return std::max(minTouchCm, 0.0f) * context().camera().unitsPerCentimetre();
}

void TouchSize::fitTouchBox(eng::Object& o) const {
  auto* box = o.getComponent<eng::BoxCollider2D>();
  if (!box) return;
  auto before = fitted_.find(&o);
  // The id is compared as well as the address, since a new collider can lie where an old one was.
  if (before != fitted_.end() && before->second.box == box && before->second.id == box->contactId)
    box->setSize(before->second.size);
  const float m = minTouchUnits();
  if (m <= 0) return;
  const eng::Vec3 s = o.lossyScale();
  const float sx = std::fabs(s.x), sy = std::fabs(s.y);
  if (sx <= 0 || sy <= 0) return;
  eng::Vec2 size = box->getSize();
  bool grown = false;
  // Sizes are before scaling: with m 2 and scale 0.5, a width of 3 covers 1.5 and becomes 4.
  if (size.x * sx < m) size.x = m / sx, grown = true;
  if (size.y * sy < m) size.y = m / sy, grown = true;
  if (grown) {
    fitted_[&o] = Fitted{box, box->contactId, box->getSize()};
    box->setSize(size);
  }
}

void TouchSize::describe(eng::TypeBuilder<TouchSize>& t) {
  t.field("minTouchCm", &TouchSize::minTouchCm)
      .field("phoneInches", &TouchSize::phoneInches)
      .field("desktopInches", &TouchSize::desktopInches);
}

}  // namespace game
