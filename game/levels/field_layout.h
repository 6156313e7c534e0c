#pragma once
// FieldLayout sits on the game scene's "GamePlay" object and fits each level
// to the screen it is played on. The level builders lay a level out on the
// 4:3 reference area; on a wider screen the items and holders move toward a
// wide arrangement and grow, on an upright one toward a tall arrangement, in
// proportion to how far the screen's shape is from 4:3 (at 4:3 nothing is
// touched). Every item's and holder's touch box then follows the scene's
// TouchSize (at least 1.5 cm on phones and tablets). The props that wait
// out of sight (the hint hand, the reward character) are parked below the
// bottom edge the screen really shows, and the background is scaled to
// cover it. Every number is scene data.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {
class Object;
class Scene;
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class FieldLayout : public eng::Component {
 public:
  float wideAspect = 2.1667f;  // width / height at which the wide arrangement is reached
  float tallAspect = 0.4615f;  // ... and the tall one
  // Arrangements as "x y; x y; ..." in world units: items 1..9 (1..8) and the
  // holders of the nine and eight layouts, wide and tall.
  std::string nineWide, eightWide, nineHoldersWide, eightHoldersWide;
  std::string nineTall, eightTall, nineHoldersTall, eightHoldersTall;
  float itemGrowWide = 1, holderGrowWide = 1;  // scale factors reached at wideAspect
  float itemGrowTall = 1, holderGrowTall = 1;  // ... and at tallAspect
  float parkGap = 1;                           // world units between a parked prop and the bottom edge

  // Lays out the level just dressed, in two steps around the builders'
  // hand-over: first the children of `holderSet` (before the items' right
  // slots are taken from them), then items 1..9 (`nine`, else 1..8), which
  // take their new places as their start places. Both size the touch boxes;
  // the second parks the props and covers the screen with the background.
  void placeHolders(bool nine, eng::Object& holderSet);
  void placeItems(bool nine);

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

  Target target(bool nine, size_t holderCount) const;
  // The layout now shown: its growth, the screen it was made for, the props
  // parked out of sight and the background over the whole screen.
  void settle(float itemGrow);
  void parkProps();
  void coverBackground();

  void refit();

  std::unordered_map<const eng::Object*, HolderHome> holderHome_;
  eng::Ref<eng::Object> holderSet_;  // the level laid out last
  bool nine_ = true;
  float itemGrow_ = 1;
  int seenW_ = -1, seenH_ = -1;  // the screen it was laid out for
};

// The FieldLayout on "GamePlay" of `scene`, or null.
FieldLayout* fieldLayout(const eng::Scene& scene);

}  // namespace game
