/*
 * Both members are exposed by name through describe(); calling SetReverse changes no state.
 */
#include "game/playfield/reverse.h"
#include "engine/core/registry.h"

namespace game {

void Reverse::SetReverse() {}

void Reverse::describe(eng::TypeBuilder<Reverse>& t) {
  t.field("ReverseItemNumbers", &Reverse::ReverseItemNumbers).method("SetReverse", &Reverse::SetReverse);
}

}  // namespace game
