#pragma once
// ItemCreator: builds draggable items from item descriptions, each with a
// picture, a match key, a start point and a target point in reference pixels
// of the 2048 x 1536 picture, and a hidden final image of each item (its
// placed look) beneath it.
//
// A scene description may list the descriptions of a whole board under the
// component, so that a sorting board is laid out without code:
//
//   <ItemCreator sourcePath="ToyRoom/" SpecificCollider="true">
//     <item name="a_toy_6" group="food" start="300 260" target="540 1130"/>
//   </ItemCreator>
//
// That board is made when the scene starts, and the play field's score is set
// to its number of items. Without a listed board the creator does nothing
// until createItems is called.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/levels/item_properities.h"

namespace eng {
class Camera;
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class ItemCreator : public eng::Component {
 public:
  std::string sourcePath;             // folder of every picture, with its trailing "/"
  std::string TrueImageTag = "_yer";  // suffix of the final images' picture names
  bool SpecificCollider = false;      // shrink each item's collider to two thirds

  // The board listed in the scene description, in reference pixels.
  std::vector<ItemProperities> board;
  // Lines about the listed items left out (a point outside the picture, more
  // than a board holds), written when the scene starts.
  std::vector<std::string> leftOut;
  // The most items a listed board holds: each physics step tests the items'
  // colliders against each other, pair by pair.
  static constexpr size_t kMaxBoardItems = 100;

  void start() override;

  // Builds one item per description when `type` is 0, 1 or 2 ("Item0",
  // "Item1", ...), then the final images. The descriptions' points are
  // replaced by world coordinates. `level` is not used.
  void createItems(std::vector<ItemProperities>& itemList, int level, int type);
  // A hidden "FinalItem" + i under each "Item" + i.
  void createFinalImages(std::vector<ItemProperities>& list);
  void createTutorialImages(std::vector<ItemProperities>& list);  // does nothing

  // Reference pixels to world units on the screen `camera` shows.
  static float worldX(const eng::Camera& camera, float x);
  static float worldY(const eng::Camera& camera, float y);

  static void describe(eng::TypeBuilder<ItemCreator>& t);
};

}  // namespace game
