#include "engine/registry.h"
#include "game/register.h"

namespace game {

void registerToyroomComponents() {}

}  // namespace game
