#include "engine/core/registry.h"
#include "game/levels/board_end.h"
#include "game/levels/game_controller.h"
#include "game/levels/field_layout.h"
#include "game/levels/item_creator.h"
#include "game/levels/level_pictures.h"
#include "game/register.h"

namespace game {

void registerLevelComponents() {
  eng::Registry::instance().add<GameController>("GameController", &GameController::describe);
  eng::Registry::instance().add<LevelPictures>("LevelPictures", &LevelPictures::describe);
  eng::Registry::instance().add<FieldLayout>("FieldLayout", &FieldLayout::describe);
  // The custom board's own level set-up.
  eng::Registry::instance().add<ItemCreator>("ItemCreator", &ItemCreator::describe);
  eng::Registry::instance().add<BoardEnd>("BoardEnd", &BoardEnd::describe);
}

}  // namespace game
