#include "game/playfield/reverse.h"

namespace game {

void Reverse::SetReverse() {}

}  // namespace game
