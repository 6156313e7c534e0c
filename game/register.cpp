#include "game/register.h"

#include "engine/registry.h"

namespace game {

void registerGameComponents() {
  eng::registerEngineComponents();
  registerLevelComponents();
  registerPlayfieldComponents();
  registerPlayfieldEffectsComponents();
  registerShellComponents();
  registerToyroomComponents();
  registerParentsComponents();
}

}  // namespace game
