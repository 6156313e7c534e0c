#include "game/register.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/register_engine.h"

namespace game {

void registerGameComponents(eng::Registry& registry) {
  eng::registerEngineComponents();
  // Tags of the game's own warnings: these reach the terminal even when the
  // trace lines do not.
  eng::Log::instance().addTags({"LEVEL", "SHADOW", "TUTORIAL", "LOADLEVEL", "DragDrop", "MAINMENU", "BACKKEY",
                                "ITEMCREATOR", "ToyController", "PARENTSZONE"});
  registerCommonComponents(registry);
  registerLevelComponents(registry);
  registerPlayfieldComponents(registry);
  registerPlayfieldEffectsComponents(registry);
  registerShellComponents(registry);
  registerToyroomComponents(registry);
  registerParentsComponents(registry);
}

}  // namespace game
