/*
 * Blends an object's scene values towards a target place picked by the camera's screen shape. The
 * first apply() that finds a camera stores the scene values in base_ and parses `wide` and `tall`,
 * so later edits of those strings have no effect. Each mix starts from base_ rather than the
 * current values, so repeated resizes do not add up.
 */
#include "engine/ui/screen_place.h"

#include <cmath>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/services.h"
#include "engine/platform/camera.h"
#include "engine/ui/ui.h"

namespace eng {

namespace {

template <class V>
V between(const V& a, const V& b, float k) {
  return a + (b - a) * k;
}

}  // namespace

// One bad entry refuses the whole list: the result is nullopt and `why` holds the reason. Blank
// entries are skipped, so a trailing ";" is fine, and a repeated name keeps its last value.
std::optional<ScreenPlace::Place> ScreenPlace::parse(const std::string& text, std::string& why) {
  Place p;
  std::stringstream all(text);
  for (std::string entry; std::getline(all, entry, ';');) {
    std::istringstream in(entry);
    std::string name;
    if (!(in >> name)) continue;
    const bool three = name == "position" || name == "scale";
    if (!three && name != "anchor" && name != "anchoredPosition" && name != "sizeDelta") {
      why = "unknown entry \"" + name + "\"";
      return std::nullopt;
    }
    float v[3] = {0, 0, 0};
    std::string rest;
    // The last read has to fail: "anchor 0 1 5" leaves a 5 over and is refused, as is "scale 1 1"
    // for its missing z.
    if (!(in >> v[0] >> v[1]) || (three && !(in >> v[2])) || (in >> rest)) {
      why = "\"" + name + "\" needs " + (three ? "x y z" : "x y");
      return std::nullopt;
    }
    if (name == "position")
      p.position = Vec3(v[0], v[1], v[2]);
    else if (name == "scale")
      p.scale = Vec3(v[0], v[1], v[2]);
    else if (name == "anchor")
      p.anchor = Vec2(v[0], v[1]);
    else if (name == "anchoredPosition")
      p.anchoredPosition = Vec2(v[0], v[1]);
    else
      p.sizeDelta = Vec2(v[0], v[1]);
  }
  return p;
}

void ScreenPlace::awake() { apply(); }

void ScreenPlace::update() {
  const Camera* cam = services().camera;
  if (once) return;
  // The seen size starts at -1, so an object that woke without a camera is placed once there is
  // one.
  if (cam && (cam->screenWidth() != seenW_ || cam->screenHeight() != seenH_)) apply();
}

void ScreenPlace::apply() {
  const Camera* cam = services().camera;
  if (!cam) return;
  seenW_ = cam->screenWidth();
  seenH_ = cam->screenHeight();
  UIRect* rect = object().getComponent<UIRect>();
  if (!read_) {
    read_ = true;
    base_.position = object().localPosition();
    base_.scale = object().localScale();
    if (rect) {
      base_.anchor = rect->anchor;
      base_.anchoredPosition = rect->anchoredPosition;
      base_.sizeDelta = rect->sizeDelta;
    }
    std::string why;
    auto w = parse(wide, why);
    if (!w) log("UI: screen place of " + object().path() + ": wide: " + why + "; ignored");
    auto t = parse(tall, why);
    if (!t) log("UI: screen place of " + object().path() + ": tall: " + why + "; ignored");
    wide_ = w.value_or(Place{});
    tall_ = t.value_or(Place{});
  }
  const float t = cam->shapeTowards(wideAspect, tallAspect);
  const float k = std::fabs(t);
  const Place* to = t > 0 ? &wide_ : t < 0 ? &tall_ : nullptr;
  // Back at 4:3 after another shape: the scene's own place again. An object
  // this component never moved is left to whatever else moves it.
  if (!to || k <= 0) {
    if (!placed_) return;
    placed_ = false;
    object().setLocalPosition(*base_.position);
    object().setLocalScale(*base_.scale);
    if (rect && base_.anchor) {
      rect->anchor = *base_.anchor;
      rect->anchoredPosition = *base_.anchoredPosition;
      rect->sizeDelta = *base_.sizeDelta;
    }
    return;
  }
  placed_ = true;
  // With k = 0.25, a base x of 100 and a target x of 300 give 150. Entries the place does not name
  // are left alone.
  if (to->position) object().setLocalPosition(between(*base_.position, *to->position, k));
  if (to->scale) object().setLocalScale(between(*base_.scale, *to->scale, k));
  // base_.anchor is empty when the first read found no UIRect; a rect added later has no base to
  // mix from.
  if (rect && base_.anchor) {
    if (to->anchor) rect->anchor = between(*base_.anchor, *to->anchor, k);
    if (to->anchoredPosition) rect->anchoredPosition = between(*base_.anchoredPosition, *to->anchoredPosition, k);
    if (to->sizeDelta) rect->sizeDelta = between(*base_.sizeDelta, *to->sizeDelta, k);
  }
}

}  // namespace eng
