#include "engine/core/registry.h"
#include "game/register.h"
#include "game/toyroom/holders.h"
#include "game/toyroom/move_toys.h"
#include "game/toyroom/set_gift_image.h"
#include "game/toyroom/toy_controller.h"

namespace game {

void ToyController::describe(eng::TypeBuilder<ToyController>& t) {
  t.field("holdItemsRef", &ToyController::holdItemsRef)
      .field("holdItemsLib", &ToyController::holdItemsLib)
      .field("giftNamePattern", &ToyController::giftNamePattern)
      .field("giftNum", &ToyController::giftNum);
}

void Holders::describe(eng::TypeBuilder<Holders>& t) {
  t.field("giftNamePattern", &Holders::giftNamePattern)
      .field("giftNum", &Holders::giftNum)
      .field("holdItemsRef", &Holders::holdItemsRef)
      .field("holdItemsLib", &Holders::holdItemsLib)
      .method("openRef", &Holders::openRef);
}

void MoveToys::describe(eng::TypeBuilder<MoveToys>& t) {
  t.field("pos", &MoveToys::pos)
      .field("moveFlag", &MoveToys::moveFlag)
      .field("giftNamePattern", &MoveToys::giftNamePattern)
      .field("giftNum", &MoveToys::giftNum);
}

void SetGiftImage::describe(eng::TypeBuilder<SetGiftImage>&) {}

void registerToyroomComponents() {
  auto& r = eng::Registry::instance();
  r.add<ToyController>("ToyController", &ToyController::describe);
  r.add<Holders>("Holders", &Holders::describe);
  r.add<MoveToys>("MoveToys", &MoveToys::describe);
  r.add<SetGiftImage>("SetGiftImage", &SetGiftImage::describe);
}

}  // namespace game
