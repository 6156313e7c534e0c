#include "game/playfield/play_time.h"

#include "engine/core/context.h"
#include "engine/core/registry.h"
#include "engine/ui/ui.h"
#include "game/common/play_clock.h"
#include "game/common/saved_keys.h"
#include "game/playfield/level_host.h"

namespace game {

void PlayTime::update() {
  LevelHost* host = game ? game->getComponent<LevelHost>() : nullptr;
  const int type = host ? host->gameType() : 0;
  if (host && host->levelBuilt() && host->levelOrder() != notedOrder_) {
    notedOrder_ = host->levelOrder();
    PlayClock::noteLevel(context(), type, notedOrder_);
  }
  const bool shown = context().shown();
  if (shown) {
    PlayClock::add(context(), context().deltaTime(), type);
  } else if (!hidden_) {
    // Hidden: the system may end the run without a word.
    PlayClock::flush(context());
  }
  hidden_ = !shown;
  // A game lets the level finish; elsewhere the child is taken to the goodbye.
  if (!host && !leaving_ && PlayClock::timeIsUp(context())) {
    if (eng::Button* b = back.get()) {
      leaving_ = true;
      b->click();
    }
  }
}

void PlayTime::onDestroy() { PlayClock::flush(context()); }
void PlayTime::onApplicationQuit() { PlayClock::flush(context()); }

bool PlayTime::levelEndOpensMenu(eng::Context& ctx) { return PlayClock::timeIsUp(ctx); }

void PlayTime::describe(eng::TypeBuilder<PlayTime>& t) {
  t.field("game", &PlayTime::game)
      .field("back", &PlayTime::back)
      // What is counted and not yet written, and whether this run's damaged
      // values were reported: class-wide, so every new engine starts them at 0.
      .staticField("heldOther", &PlayClock::heldOther)
      .staticField("heldColour", &PlayClock::heldColour)
      .staticField("heldSize", &PlayClock::heldSize)
      .staticField("heldShape", &PlayClock::heldShape)
      .staticField("damagedReported", &SavedKeys::reportsOfThisRun);
}

}  // namespace game
