#include "engine/core/registry.h"
#include "game/levels/board_end.h"
#include "game/levels/item_creator.h"
#include "game/register.h"
#include "game/shell/fbs.h"
#include "game/shell/parents_zone.h"
#include "game/shell/play_clock.h"
#include "game/shell/play_time.h"
#include "game/shell/portrait_shift.h"
#include "game/shell/saved_keys.h"
#include "game/shell/slider_button.h"

namespace game {

void registerParentsComponents() {
  auto& r = eng::Registry::instance();
  r.add<SliderButton>("SliderButton", &SliderButton::describe);
  r.add<ParentsZone>("ParentsZone", &ParentsZone::describe);
  r.add<FBS>("FBS", &FBS::describe);
  r.add<ItemCreator>("ItemCreator", &ItemCreator::describe);
  r.add<BoardEnd>("BoardEnd", &BoardEnd::describe);
  r.add<PlayTime>("PlayTime", &PlayTime::describe);
  r.add<PortraitShift>("PortraitShift", &PortraitShift::describe);
  r.addSharedReset("PlayClock", [] {
    PlayClock::reset();
    SavedKeys::resetReports();
  });
}

}  // namespace game
