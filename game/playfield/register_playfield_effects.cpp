#include "engine/registry.h"
#include "game/register.h"

namespace game {

void registerPlayfieldEffectsComponents() {}

}  // namespace game
