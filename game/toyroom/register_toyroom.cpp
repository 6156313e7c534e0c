/*
 * Ties each toy room component type to the name it is registered under and to its describe
 * function, all in one call on the given registry.
 */
#include "engine/core/registry.h"
#include "game/register.h"
#include "game/toyroom/holders.h"
#include "game/toyroom/move_toys.h"
#include "game/toyroom/set_gift_image.h"
#include "game/toyroom/toy_controller.h"

namespace game {

void registerToyroomComponents(eng::Registry& r) {
  r.add<ToyController>("ToyController", &ToyController::describe);
  r.add<Holders>("Holders", &Holders::describe);
  r.add<MoveToys>("MoveToys", &MoveToys::describe);
  r.add<SetGiftImage>("SetGiftImage", &SetGiftImage::describe);
}

}  // namespace game
