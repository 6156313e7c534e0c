/*
 * Runs an automatic play-through from the engine's frame hook. Each frame onFrame records the
 * times, notices a scene change, then hands control to gameStep in the game scene or runPlan
 * elsewhere. Both work on one Driver, from which printSummary and exitStatus read the result after
 * the run.
 */
#include "game/autoplay/autoplay.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>

#include "engine/engine.h"
#include "game/autoplay/driver.h"
#include "game/autoplay/level_player.h"
#include "game/autoplay/scene_walk.h"
#include "game/scene_numbers.h"

namespace game {

using autoplay::Driver;
using autoplay::LevelRecord;

namespace {

void onFrame(Driver& d, eng::Engine& engine) {
  using namespace autoplay;
  if (engine.quitting()) return;
  // Recorded before d.scene is updated, because the times belong to the frame just ended and so to
  // the scene it showed.
  d.stats.record(engine, d.scene == kMenuScene);

  const int scene = engine.scene().number();
  if (scene != d.scene) enterScene(d, engine, scene);
  ++d.sceneFrames;
  if (scene == kGameScene) {
    gameStep(d, engine);
    return;
  }
  if (!d.wholeApp && !d.goodbye) {
    giveUp(d, engine, "the scene has no \"GamePlay\" with DragDrop and GameController");
    return;
  }
  if (!runPlan(d, engine))
    giveUp(d, engine,
           std::string("still in the ") + sceneWord(scene) + " (scene " + std::to_string(scene) + ") after its visit");
}

}  // namespace

// The scene loaded at this moment decides the kind of run: anything but the game scene means the
// whole application. With no levels to play it quits without setting the hook.
Autoplay::Autoplay(eng::Engine& engine, int levels) : engine_(engine), driver_(std::make_unique<Driver>()) {
  Driver& d = *driver_;
  d.levels = levels;
  d.gen = engine.random().newGenerator();
  d.wholeApp = engine.scene().number() != kGameScene;
  if (levels <= 0) {
    engine.quit();
    return;
  }
  engine.setFrameHook([&d, &engine] { onFrame(d, engine); });
}

// The hook holds a reference to the Driver, so it must go before the Driver does.
Autoplay::~Autoplay() { engine_.setFrameHook({}); }

void Autoplay::printSummary() const {
  const Driver& d = *driver_;
  int toys = int(std::count_if(d.done.begin(), d.done.end(), [](const LevelRecord& r) { return r.toy; }));
  int wrong = std::accumulate(d.done.begin(), d.done.end(), 0, [](int n, const LevelRecord& r) { return n + r.wrong; });
  std::printf("autoplay: %zu of %d levels finished, %d wrong drops, %d toys won, %d idle waits for the hint hand\n",
              d.done.size(), d.levels, wrong, toys, d.hintsWaited);
  // The first scene entered is no change: five scenes seen count as four changes.
  if (d.wholeApp)
    std::printf("autoplay: %zu scene changes, %d games chosen, %d character taps\n",
                d.scenesSeen.empty() ? 0 : d.scenesSeen.size() - 1, d.gamesChosen, d.characterTaps);
  if (d.goodbye) std::printf("autoplay: the day's play time ran out; the run ended in the menu's goodbye\n");
  d.stats.print();
  std::fflush(stdout);
}

int Autoplay::exitStatus() const {
  const Driver& d = *driver_;
  // Running out of play time also counts as success, but giving up fails the run even when enough
  // levels were finished.
  return (!d.gaveUp && (int(d.done.size()) >= d.levels || d.goodbye)) ? 0 : 1;
}

}  // namespace game
