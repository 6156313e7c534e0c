#include "engine/core/registry.h"
#include "game/common/audio_controller.h"
#include "game/common/touch_size.h"
#include "game/register.h"

namespace game {

void registerCommonComponents() {
  eng::Registry::instance().add<AudioController>("AudioController", &AudioController::describe);
  eng::Registry::instance().add<TouchSize>("TouchSize", &TouchSize::describe);
}

}  // namespace game
