#include "game/levels/game_controller.h"

#include "engine/registry.h"

namespace game {

GameController::GameController() {}

void GameController::start() {}
void GameController::createGame(int, int) {}
void GameController::setUpGameForNewLevel() {}

void GameController::describe(eng::TypeBuilder<GameController>& t) {
  t.field("nineObjects", &GameController::nineObjects)
      .field("eightObjects", &GameController::eightObjects)
      .field("nineObjectsHolder", &GameController::nineObjectsHolder)
      .field("eightObjectsHolder", &GameController::eightObjectsHolder)
      .field("type", &GameController::type)
      .field("gameOrder", &GameController::gameOrder)
      .field("xmlPath", &GameController::xmlPath);
}

}  // namespace game
