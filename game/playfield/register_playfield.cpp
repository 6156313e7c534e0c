#include "engine/registry.h"
#include "game/register.h"

namespace game {

void registerPlayfieldComponents() {}

}  // namespace game
