#include "engine/core/registry.h"
#include "game/levels/game_controller.h"
#include "game/levels/field_layout.h"
#include "game/levels/level_pictures.h"
#include "game/register.h"

namespace game {

void registerLevelComponents() {
  eng::Registry::instance().add<GameController>("GameController", &GameController::describe);
  eng::Registry::instance().add<LevelPictures>("LevelPictures", &LevelPictures::describe);
  eng::Registry::instance().add<FieldLayout>("FieldLayout", &FieldLayout::describe);
}

}  // namespace game
