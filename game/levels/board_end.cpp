/*
 * Watches the play field's FinishFlag and, once it is set, waits delay seconds in a coroutine
 * before loading nextScene. ended_ is set before the coroutine starts, so later frames do not
 * start a second one.
 */
#include "game/levels/board_end.h"

#include <string>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/playfield/drag_drop.h"

namespace game {

void BoardEnd::start() { ended_ = false; }

void BoardEnd::update() {
  if (ended_) return;
  const DragDrop* field = dragDrop.get();
  if (!field || !field->FinishFlag) return;
  ended_ = true;
  eng::log("BoardEnd: board finished, scene " + std::to_string(nextScene) + " follows");
  startRoutine(leave());
}

eng::Routine BoardEnd::leave() {
  co_await eng::wait(delay);
  context().loadScene(nextScene);
}

void BoardEnd::describe(eng::TypeBuilder<BoardEnd>& t) {
  t.field("dragDrop", &BoardEnd::dragDrop).field("delay", &BoardEnd::delay).field("nextScene", &BoardEnd::nextScene);
}

}  // namespace game
