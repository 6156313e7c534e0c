/*
 * Puts the four component types used by the parents' zone in the registry, pairing each with a
 * string name and its own describe function.
 */
#include "engine/core/registry.h"
#include "game/register.h"
#include "game/shell/fbs.h"
#include "game/shell/parents_zone.h"
#include "game/shell/portrait_shift.h"
#include "game/shell/slider_button.h"

namespace game {

void registerParentsComponents(eng::Registry& r) {
  r.add<SliderButton>("SliderButton", &SliderButton::describe);
  r.add<ParentsZone>("ParentsZone", &ParentsZone::describe);
  r.add<FBS>("FBS", &FBS::describe);
  r.add<PortraitShift>("PortraitShift", &PortraitShift::describe);
}

}  // namespace game
