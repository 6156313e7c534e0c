/*
 * Looks up toys and their pictures in the scene by name and changes them in place, keeping no
 * state between calls. A toy's saved number, stored under its own name, decides whether its
 * put-away picture is touched, and toysInScene bounds the loops that build those names. A missing
 * component, or a picture name with no object, is passed over in silence.
 */
#include "game/toyroom/toy_room.h"

#include <algorithm>

#include "engine/platform/camera.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/resources/resources.h"
#include "engine/render/sprite.h"
#include "game/common/saved_keys.h"

namespace game::toyroom {

std::vector<std::string> fridgeToys() {
  return {"a_toy_6", "a_toy_13", "a_toy_21", "a_toy_32", "a_toy_33", "a_toy_34", "a_toy_35", "a_toy_36"};
}

std::vector<std::string> shelfToys() { return {"a_toy_14", "a_toy_15", "a_toy_16"}; }

bool listed(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

int toysInScene(const eng::Scene& scene, const std::string& who, const std::string& pattern, int giftNum) {
  if (giftNum <= 0) return giftNum;
  // Starting at -1 makes the count 0 when no object matches.
  int highest = -1;
  scene.forEach(
      [&](const eng::Object& o) {
        const std::string& name = o.name();
        // A name equal to the prefix leaves no digits, and stoi throws on empty text.
        if (name.size() <= pattern.size() || name.compare(0, pattern.size(), pattern) != 0) return;
        const std::string digits = name.substr(pattern.size());
        // Nine digits always fit an int, so stoi cannot overflow. A put-away picture such as
        // a_toy_6_yer fails the digit test and is not counted.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return;
        highest = std::max(highest, std::stoi(digits));
      },
      false);
  // Numbers start at 0: with a_toy_36 the highest, a giftNum of 50 becomes 37. Gaps below the
  // highest still count, so callers must expect a find to fail.
  const int there = std::min(giftNum, highest + 1);
  if (there < giftNum && !who.empty())
    eng::log(who + ": giftNum " + std::to_string(giftNum) + " is more than the " + std::to_string(there) +
             " toys the scene holds; toys from " + std::to_string(there) + " on are left alone");
  return there;
}

void showToy(eng::Object& toy, bool shown) {
  if (auto* sr = toy.getComponent<eng::SpriteRenderer>()) sr->setEnabled(shown);
  if (auto* box = toy.getComponent<eng::BoxCollider2D>()) box->setEnabled(shown);
}

void showPicture(eng::Scene& scene, const std::string& name, bool shown) {
  eng::Object* o = scene.find(name);
  if (auto* sr = o ? o->getComponent<eng::SpriteRenderer>() : nullptr) sr->setEnabled(shown);
}

void setPicture(eng::Resources& resources, eng::Object& o, const std::string& picture) {
  if (auto* sr = o.getComponent<eng::SpriteRenderer>()) sr->setSprite(resources.sprite(picture));
}

void showPutAwayPictures(eng::Scene& scene, const eng::Prefs& prefs, const std::string& pattern, int count,
                         const std::vector<std::string>& shelf, PutAway which) {
  for (int n = 0; n < count; ++n) {
    const std::string t = SavedKeys::toyName(pattern, n);
    if (SavedKeys::getInt(prefs, t) != SavedKeys::kToyPutAway) continue;
    const bool onShelf = listed(shelf, t);
    // ShelfOnlyLeaveOthers matches neither branch for a toy off the shelf, so its picture is left
    // untouched.
    if (which == PutAway::All || onShelf)
      showPicture(scene, t + kPutAwaySuffix, true);
    else if (which == PutAway::ShelfOnly)
      showPicture(scene, t + kPutAwaySuffix, false);
  }
}

eng::Vec3 keepInView(const eng::Camera& cam, const eng::Object& toy, eng::Vec3 p) {
  const eng::Vec2 half = cam.halfExtents();
  const eng::Vec3 centre = cam.position();
  eng::Vec3 e{0, 0, 0};
  if (auto* sr = toy.getComponent<eng::SpriteRenderer>()) e = sr->bounds().extents;
  // A toy larger than the screen is centred (never the case with the room's toys).
  const float rx = std::max(half.x - e.x, 0.0f), ry = std::max(half.y - e.y, 0.0f);
  // The toy's centre is clamped, with its half size taken off the screen's: half widths 8 and 1
  // around 0 turn x 9.5 into 7. The radius is never negative, as clamp needs low <= high.
  p.x = std::clamp(p.x, centre.x - rx, centre.x + rx);
  p.y = std::clamp(p.y, centre.y - ry, centre.y + ry);
  return p;
}

}  // namespace game::toyroom
