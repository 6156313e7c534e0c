/*
 * Adds five level components to the registry it is given, pairing each type with a text name and
 * its describe function.
 */
#include "engine/core/registry.h"
#include "game/levels/board_end.h"
#include "game/levels/game_controller.h"
#include "game/levels/field_layout.h"
#include "game/levels/item_creator.h"
#include "game/levels/level_pictures.h"
#include "game/register.h"

namespace game {

void registerLevelComponents(eng::Registry& r) {
  // The quoted name is independent of the C++ identifier, so renaming the class leaves the
  // registered name as it was.
  r.add<GameController>("GameController", &GameController::describe);
  r.add<LevelPictures>("LevelPictures", &LevelPictures::describe);
  r.add<FieldLayout>("FieldLayout", &FieldLayout::describe);
  // The custom board's own level set-up.
  r.add<ItemCreator>("ItemCreator", &ItemCreator::describe);
  r.add<BoardEnd>("BoardEnd", &BoardEnd::describe);
}

}  // namespace game
