#pragma once
// PlayTime: counts play time in the scenes that are play (the games, the toy
// room, a custom board) while they are shown and the window can be seen,
// and notes the highest level played in each game. When the day's play-time
// limit is reached the child is let finish: a game finishes its level (the
// level end then opens the menu instead of the next level, see
// levelEndOpensMenu); any other play scene goes back to the menu through
// `loadLevel` (the scene's back button), where the goodbye shows.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class GameController;
class LoadLevel;

class PlayTime : public eng::Component {
 public:
  // The game whose level and per-game time are counted ("GamePlay"'s
  // controller); none in the toy room and on a board.
  eng::Ref<GameController> game;
  // Takes the child back to the menu when the time is up and there is no
  // level to finish; none: the scene stays until the child leaves it.
  eng::Ref<LoadLevel> loadLevel;

  void update() override;
  // What was counted here is written when the scene ends or the run quits.
  void onDestroy() override;
  void onApplicationQuit() override;

  // Asked by a game's level end: the time is up, so the menu opens instead
  // of the next level.
  static bool levelEndOpensMenu();

  static void describe(eng::TypeBuilder<PlayTime>& t);

 private:
  bool leaving_ = false;
  bool hidden_ = false;   // the last frame was not shown (what was held is written then)
  int notedOrder_ = 0;    // the level order last noted as played
};

}  // namespace game
