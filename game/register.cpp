#include "game/register.h"

#include "engine/log.h"
#include "engine/registry.h"

namespace game {

void registerGameComponents() {
  eng::registerEngineComponents();
  // Tags of the game's own warnings: these reach the terminal even when the
  // trace lines do not.
  eng::Log::instance().addTags({"LEVEL", "SHADOW", "TUTORIAL", "LOADLEVEL", "DragDrop"});
  registerLevelComponents();
  registerPlayfieldComponents();
  registerPlayfieldEffectsComponents();
  registerShellComponents();
  registerToyroomComponents();
  registerParentsComponents();
}

}  // namespace game
