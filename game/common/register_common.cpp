/*
 * Adds AudioController and TouchSize to the registry under their class names, together with their
 * describe functions.
 */
#include "engine/core/registry.h"
#include "game/common/audio_controller.h"
#include "game/common/touch_size.h"
#include "game/register.h"

namespace game {

void registerCommonComponents(eng::Registry& r) {
  r.add<AudioController>("AudioController", &AudioController::describe);
  r.add<TouchSize>("TouchSize", &TouchSize::describe);
}

}  // namespace game
