#pragma once
// ToyController: sets the toy room up when the scene starts (which won toys
// are shown and where, which put-away toys show on their holders, whether
// the fridge is open) and opens or shuts the fridge when the child taps it.
// It sits on the scene object whose place is the park place of put-away toys.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/toyroom/toy_room.h"

namespace eng {
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class ToyController : public eng::Component {
 public:
  std::vector<std::string> holdItemsRef = toyroom::fridgeToys();  // toys that belong in the fridge
  std::vector<std::string> holdItemsLib = toyroom::shelfToys();   // toys that belong on the bookshelf
  std::string giftNamePattern;                                    // toy-name prefix ("a_toy_")
  int giftNum = 0;                                                // number of toys

  // The room set-up.
  void start() override;
  // The fridge tap check; keeps the free toys in view when the window changes shape.
  void update() override;

  static void describe(eng::TypeBuilder<ToyController>& t);

 private:
  void showFridge(bool open);
  void placeFreeToy(eng::Object& toy, const std::string& t);
  void fridgeTap();
  void keepToysInView();

  int seenWidth_ = 0, seenHeight_ = 0;  // screen shape the free toys were last kept in view for
};

}  // namespace game
