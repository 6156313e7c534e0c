#pragma once
// LevelPictures sits on the game scene's "GamePlay" object beside the game
// controller and asks for the pictures the coming level may show, so that
// they are decoded (in window runs, on the engine's worker) while the level
// end plays its reward and fade, and no level change waits on a decode. It
// asks as its scene is built (for the first level: ahead, behind the menu's
// loading overlay, and at the scene change, which then keeps them) and
// whenever the level end begins. The lists are scene data: for each game type, pictures and
// folders ending in "/", separated by ";".

#include <string>

#include "engine/core/component.h"

namespace eng {
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class LevelPictures : public eng::Component {
 public:
  std::string colour;  // game type 1
  std::string size;    // game type 2
  std::string shape;   // game type 3

  void askForPictures() override;
  void update() override;
  // Asks for the list of `gameType` (no list: nothing).
  void requestFor(int gameType);

  static void describe(eng::TypeBuilder<LevelPictures>& t);

 private:
  bool finishing_ = false;  // the level end seen last frame
};

}  // namespace game
