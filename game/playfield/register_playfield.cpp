#include "engine/core/registry.h"
#include "game/playfield/drag_drop.h"
#include "game/playfield/item.h"
#include "game/playfield/slot.h"
#include "game/playfield/tutorial.h"
#include "game/playfield/voice_guide.h"
#include "game/register.h"

namespace game {

void registerPlayfieldComponents() {
  auto& r = eng::Registry::instance();
  r.add<DragDrop>("DragDrop", &DragDrop::describe);
  r.add<Item>("Item", &Item::describe);
  r.add<Slot>("Slot", &Slot::describe);
  r.add<VoiceGuide>("VoiceGuide", &VoiceGuide::describe);
  // The play state the drag controller and the hint hand share starts afresh
  // with every engine.
  r.addSharedReset("DragDrop", [] {
    DragDrop::DragFlag = false;
    DragDrop::TouchPosition = {0, 0, 0};
    DragDrop::Score = 0;
    DragDrop::MaxScore = 0;
  });
  r.addSharedReset("Tutorial", [] {
    Tutorial::TutorialFlag = false;
    Tutorial::RandomItemNum = 0;
    Tutorial::RandomValue1 = 0;
    Tutorial::RandomValue2 = 0;
    Tutorial::RandomValue3 = 0;
  });
}

}  // namespace game
