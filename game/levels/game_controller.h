#pragma once
// GameController sits on the game scene's "GamePlay" object: it reads the game
// type and the level order from the preference store, hands each level to the
// builder of that game type, and between two levels puts the play field back
// into its neutral state before the next level is built in place.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/levels/parse_objects.h"
#include "game/playfield/level_host.h"

namespace eng {
class Object;
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class GameController : public eng::Component, public LevelHost {
 public:
  GameController();

  // Catalogue resource of the current game type (set by createGame).
  std::string xmlPath;
  // Game type: 1 colour, 2 size, 3 shape; any other value builds nothing.
  int type = 0;
  // Level order (1-based) within the game type.
  int gameOrder = 0;
  // Item numbers 1..9 in order; a builder shuffles and may shorten it.
  std::vector<int> myItemValues;
  // Local positions of the item objects, by child index.
  std::vector<eng::Vec3> positionsEight;
  std::vector<eng::Vec3> positionsNine;
  // Layout groups and holder sets, assigned in the scene.
  eng::Ref<eng::Object> nineObjects;
  eng::Ref<eng::Object> eightObjects;
  eng::Ref<eng::Object> nineObjectsHolder;
  eng::Ref<eng::Object> eightObjectsHolder;

  // Start sequence: stops the music, reads type and order, builds the first level.
  void start() override;
  // Builds level `gameOrder` of game type `gameType` with a fresh builder.
  // A build that fails is logged in one line and the game goes on.
  void createGame(int gameType, int gameOrder);
  // Resets the play field and builds the level whose order is stored.
  // Called by the level-finish routine after it has stored the next order.
  void setUpGameForNewLevel() override;
  // True when the last createGame laid out a level (a known game type and a
  // build that did not fail).
  bool levelBuilt() const override { return built_; }
  int gameType() const override { return type; }
  int levelOrder() const override { return gameOrder; }

  static void describe(eng::TypeBuilder<GameController>& t);

 private:
  bool built_ = false;
  // The catalogues this game has read: each file is parsed once per game.
  CatalogueCache catalogue_;
};

}  // namespace game
