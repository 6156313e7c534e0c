#pragma once
// PlayTime: counts play time in the scenes that are play (the games, the toy
// room, a custom board) while they are shown and the window can be seen,
// and notes the highest level played in each game. When the day's play-time
// limit is reached the child is let finish: a game finishes its level (the
// level end then opens the menu instead of the next level, see
// levelEndOpensMenu); any other play scene goes back to the menu through
// `back` (the scene's back button, clicked), where the goodbye shows.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace eng {
class Button;
class Context;
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class PlayTime : public eng::Component {
 public:
  // The object whose LevelHost lays out the levels ("GamePlay"): its game
  // type and level are counted; none in the toy room and on a board.
  eng::Ref<eng::Object> game;
  // Clicked to go back to the menu when the time is up and there is no
  // level to finish; none: the scene stays until the child leaves it.
  eng::Ref<eng::Button> back;

  void update() override;
  // What was counted here is written when the scene ends or the run quits.
  void onDestroy() override;
  void onApplicationQuit() override;

  // Asked by a game's level end: the time is up, so the menu opens instead
  // of the next level.
  static bool levelEndOpensMenu(eng::Context& ctx);

  static void describe(eng::TypeBuilder<PlayTime>& t);

 private:
  bool leaving_ = false;
  bool hidden_ = false;  // the last frame was not shown (what was held is written then)
  int notedOrder_ = 0;   // the level order last noted as played
};

}  // namespace game
