#pragma once
// What the drag controller needs of whoever lays the levels out (the game
// controller on "GamePlay"): whether a level is on the board, which game and
// level it is, and the next level built when this one is done. Declared here
// so that the play field does not reach up into the level set-up.

namespace game {

class LevelHost {
 public:
  virtual ~LevelHost() = default;
  // True when a level is laid out (a known game type and a build that did not fail).
  virtual bool levelBuilt() const = 0;
  // Game type (1 colour, 2 size, 3 shape) and level order of the level on the board.
  virtual int gameType() const = 0;
  virtual int levelOrder() const = 0;
  // Resets the play field and builds the level whose order is stored.
  virtual void setUpGameForNewLevel() = 0;
};

}  // namespace game
