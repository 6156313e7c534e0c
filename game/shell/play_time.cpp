#include "game/shell/play_time.h"

#include "engine/engine.h"
#include "engine/core/registry.h"
#include "game/levels/game_controller.h"
#include "game/scene_numbers.h"
#include "game/shell/load_level.h"
#include "game/shell/play_clock.h"

namespace game {

void PlayTime::update() {
  GameController* gc = game.get();
  const int type = gc ? gc->type : 0;
  if (gc && gc->started() && gc->levelBuilt() && gc->gameOrder != notedOrder_) {
    notedOrder_ = gc->gameOrder;
    PlayClock::noteLevel(type, gc->gameOrder);
  }
  const bool shown = eng::engine().shown();
  if (shown) {
    PlayClock::add(eng::deltaTime(), type);
  } else if (!hidden_) {
    // Hidden: the system may end the run without a word.
    PlayClock::flush();
  }
  hidden_ = !shown;
  // A game lets the level finish; elsewhere the child is taken to the goodbye.
  if (!gc && !leaving_ && PlayClock::timeIsUp()) {
    if (LoadLevel* back = loadLevel.get()) {
      leaving_ = true;
      back->openScene(kMenuScene);
    }
  }
}

void PlayTime::onDestroy() { PlayClock::flush(); }
void PlayTime::onApplicationQuit() { PlayClock::flush(); }

bool PlayTime::levelEndOpensMenu() { return PlayClock::timeIsUp(); }

void PlayTime::describe(eng::TypeBuilder<PlayTime>& t) {
  t.field("game", &PlayTime::game).field("loadLevel", &PlayTime::loadLevel);
}

}  // namespace game
