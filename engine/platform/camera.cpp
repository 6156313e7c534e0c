// The main camera's mapping between screen pixels and world units.

#include "engine/platform/camera.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Camera::unitsPerPixel() const {
  // Letterbox: whichever side of the reference area is tighter decides, so the
  // whole area stays visible and the other axis shows more world.
  float w = float(std::max(width_, 1)), h = float(std::max(height_, 1));
  return std::max(kReferenceWidth / w, kReferenceHeight / h);
}

Vec2 Camera::halfExtents() const {
  float u = unitsPerPixel();
  return {float(std::max(width_, 1)) * u * 0.5f, float(std::max(height_, 1)) * u * 0.5f};
}

ViewRect Camera::view() const {
  Vec2 h = halfExtents();
  return {position_.x - h.x, position_.y - h.y, position_.x + h.x, position_.y + h.y};
}

float Camera::shapeTowards(float wideAspect, float tallAspect) const {
  constexpr float kReferenceAspect = kReferenceWidth / kReferenceHeight;
  constexpr float kSlack = 0.01f;  // a window a pixel off 4:3 is 4:3
  const float a = float(std::max(width_, 1)) / float(std::max(height_, 1));
  if (a > kReferenceAspect + kSlack && wideAspect > kReferenceAspect)
    return std::clamp((a - kReferenceAspect) / (wideAspect - kReferenceAspect), 0.0f, 1.0f);
  if (a < kReferenceAspect - kSlack && tallAspect > 0 && tallAspect < kReferenceAspect)
    return -std::clamp((kReferenceAspect - a) / (kReferenceAspect - tallAspect), 0.0f, 1.0f);
  return 0;
}

float Camera::displayInches() const {
  if (ppi_ <= 0) return 0;
  if (displayInches_ > 0) return displayInches_;
  return std::hypot(float(std::max(width_, 1)), float(std::max(height_, 1))) / ppi_;
}

float Camera::unitsPerCentimetre() const { return ppi_ > 0 ? unitsPerPixel() * ppi_ / 2.54f : 0; }

Vec3 Camera::screenToWorld(const Vec3& screen) const {
  float u = unitsPerPixel();
  return {position_.x + (screen.x - float(width_) * 0.5f) * u, position_.y + (float(height_) * 0.5f - screen.y) * u,
          position_.z + screen.z};
}

Vec3 Camera::worldToScreen(const Vec3& world) const {
  float u = unitsPerPixel();
  return {(world.x - position_.x) / u + float(width_) * 0.5f, float(height_) * 0.5f - (world.y - position_.y) / u,
          world.z - position_.z};
}

}  // namespace eng
