/*
 * Adds the drag-and-drop, play-time and voice-guide components to the engine's registry, pairing
 * each type with a name and the describe function that binds its fields.
 */
#include "engine/core/registry.h"
#include "game/playfield/drag_drop.h"
#include "game/playfield/item.h"
#include "game/playfield/play_time.h"
#include "game/playfield/slot.h"
#include "game/playfield/voice_guide.h"
#include "game/register.h"

namespace game {

void registerPlayfieldComponents(eng::Registry& r) {
  r.add<DragDrop>("DragDrop", &DragDrop::describe);
  r.add<Item>("Item", &Item::describe);
  r.add<Slot>("Slot", &Slot::describe);
  r.add<PlayTime>("PlayTime", &PlayTime::describe);
  r.add<VoiceGuide>("VoiceGuide", &VoiceGuide::describe);
}

}  // namespace game
