#pragma once
// BoardEnd: the end of a board laid out by the item creator. The play field
// finishes the board like a level (the last spark, the level-complete sound
// and the fade); there is no next level to build, so once the fade is over
// this opens the scene the board leads to (the menu, or the board again).

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/scene_numbers.h"

namespace eng {
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class DragDrop;

class BoardEnd : public eng::Component {
 public:
  eng::Ref<DragDrop> dragDrop;  // the play field of the board
  float delay = 1.5f;           // seconds from the last placed item to the scene change
  int nextScene = kMenuScene;   // where the finished board leads

  void start() override;
  void update() override;
  bool ended() const { return ended_; }

  static void describe(eng::TypeBuilder<BoardEnd>& t);

 private:
  eng::Routine leave();
  bool ended_ = false;
};

}  // namespace game
