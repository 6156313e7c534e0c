#pragma once
// FieldLayout sits on the game scene's "GamePlay" object and fits each level
// to the screen it is played on. The level builders lay a level out on the
// 4:3 reference area; on a wider screen the items and holders move toward a
// wide arrangement and grow, on an upright one toward a tall arrangement, in
// proportion to how far the screen's shape is from 4:3 (at 4:3 nothing is
// touched). Every item's and holder's touch box is then made at least
// `minTouchCm` on the glass where the screen's physical size is known and the
// screen is a phone or a tablet (a desktop is played with a mouse). The
// props that wait out of sight (the hint hand, the reward character) are
// parked below the bottom edge the screen really shows, and the background
// is scaled to cover it. Every number is scene data.
//
// Which screen is which: with the pixel density known (the system's, or
// --dpi), a display whose diagonal is below `phoneInches` is a phone, below
// `desktopInches` a tablet, and anything larger a desktop; with the density
// unknown, a desktop.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {
class BoxCollider2D;
class Object;
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

enum class ScreenKind { Phone, Tablet, Desktop };

class FieldLayout : public eng::Component {
 public:
  float minTouchCm = 1.5f;       // shorter side of every touch box on phones and tablets
  float phoneInches = 7.5f;      // displays with a smaller diagonal are phones
  float desktopInches = 13.5f;   // ... with this one or larger, desktops
  float wideAspect = 2.1667f;    // width / height at which the wide arrangement is reached
  float tallAspect = 0.4615f;    // ... and the tall one
  // Arrangements as "x y; x y; ..." in world units: items 1..9 (1..8) and the
  // holders of the nine and eight layouts, wide and tall.
  std::string nineWide, eightWide, nineHoldersWide, eightHoldersWide;
  std::string nineTall, eightTall, nineHoldersTall, eightHoldersTall;
  float itemGrowWide = 1, holderGrowWide = 1;  // scale factors reached at wideAspect
  float itemGrowTall = 1, holderGrowTall = 1;  // ... and at tallAspect
  float parkGap = 1;             // world units between a parked prop and the bottom edge

  // Lays out the level just dressed, in two steps around the builders'
  // hand-over: first the children of `holderSet` (before the items' right
  // slots are taken from them), then items 1..9 (`nine`, else 1..8), which
  // take their new places as their start places. Both size the touch boxes;
  // the second parks the props and covers the screen with the background.
  void placeHolders(bool nine, eng::Object& holderSet);
  void placeItems(bool nine);
  // The item's or holder's touch box made at least the minimum (a fresh
  // collider after an item came home).
  void fitTouchBox(eng::Object& o) const;
  // The kind of screen the camera shows.
  static ScreenKind screenKind(float phoneInches, float desktopInches);
  // World units a touch box must measure at least; 0 on a desktop.
  float minTouchUnits() const;

  void start() override;
  // A screen whose size changed since the level was laid out (a window
  // resized, full screen switched): the level moves to the new shape.
  void update() override;

  static void describe(eng::TypeBuilder<FieldLayout>& t);

 private:
  struct Target {
    float k = 0;  // 0: the 4:3 places; 1: the arrangement itself
    std::vector<eng::Vec2> items, holders;
    float itemGrow = 1, holderGrow = 1;
    const std::vector<eng::Vec3>* base = nullptr;  // the items' 4:3 places
  };
  struct HolderHome {
    eng::Vec3 position, scale, lastScale;
    bool moved = false;  // away from its reference place
  };
  struct Fitted {
    const eng::BoxCollider2D* box;
    unsigned long long id;
    eng::Vec2 size;  // before the fit
  };
  Target target(bool nine, size_t holderCount) const;
  void parkProps();
  void coverBackground();

  void refit();

  std::unordered_map<const eng::Object*, HolderHome> holderHome_;
  mutable std::unordered_map<const eng::Object*, Fitted> fitted_;
  eng::Ref<eng::Object> holderSet_;  // the level laid out last
  bool nine_ = true;
  float itemGrow_ = 1;
  int seenW_ = -1, seenH_ = -1;      // the screen it was laid out for
};

// The scene's FieldLayout: on "GamePlay" in the game scene, on "ToyRoom" in
// the toy room (there only for the touch boxes); null when there is none.
FieldLayout* fieldLayout();

}  // namespace game
