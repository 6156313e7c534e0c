// Random touches on the game scene: presses, drags, releases and cancels,
// on items, holders, empty ground, off the screen and at absurd points, over
// level ends and resets. After each spell of them a solver must still finish
// the level on the board, the score must stay in range and every position
// finite.
//
// The CTest run is short. A long run by hand (one line):
//   KIDSORT_SOAK_SEEDS=100 KIDSORT_SOAK_LEVELS=5 KIDSORT_SOAK_FRAMES=4000
//   build/tests/game_tests --gtest_filter='Games/RandomTouchSoak.*'

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "game_scene_fixture.h"

namespace kidsort_test {
namespace {

using game::DragDrop;

int envInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  int n = std::atoi(v);
  return n > 0 ? n : fallback;
}

class RandomTouchSoak : public GameScene, public ::testing::WithParamInterface<int> {
 protected:
  std::mt19937 rng;
  bool down = false;
  long long exits = 0;  // random taps on the back button that left the game

  // A random tap may hit the back button and leave for the menu: the child
  // comes straight back to the game.
  void stayInTheGame() {
    if (engine->scene().number() == 3 && dragDrop()) return;
    ++exits;
    down = false;
    engine->input().cancel();
    ASSERT_TRUE(engine->loadSceneNow(3));
    step();
  }

  float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng); }

  std::vector<eng::Object*> items() {
    std::vector<eng::Object*> out;
    if (eng::Object* g = layout())
      for (const auto& c : g->children()) out.push_back(c.get());
    return out;
  }

  // A screen point: mostly where things are, sometimes anywhere, off the
  // screen, absurdly far or not a number at all.
  eng::Vec2 randomPoint() {
    const float w = float(engine->camera().screenWidth()), h = float(engine->camera().screenHeight());
    const int kind = std::uniform_int_distribution<int>(0, 19)(rng);
    auto all = items();
    if (kind < 8 && !all.empty()) {
      eng::Object* o = all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(rng)];
      return screen(o->position() + eng::Vec3{uniform(-0.5f, 0.5f), uniform(-0.5f, 0.5f), 0});
    }
    if (kind < 11 && holders() && holders()->childCount() > 0) {
      eng::Object* hld = holders()->child(std::uniform_int_distribution<size_t>(0, holders()->childCount() - 1)(rng));
      return screen(hld->position() + eng::Vec3{uniform(-1, 1), uniform(-1, 1), 0});
    }
    if (kind < 16) return {uniform(0, w), uniform(0, h)};
    if (kind < 18) return {uniform(-3 * w, 4 * w), uniform(-3 * h, 4 * h)};
    if (kind == 18) return {chance(0.5) ? 3e38f : -3e38f, uniform(0, h)};
    return {std::numeric_limits<float>::quiet_NaN(), uniform(0, h)};
  }

  // One frame of random touching.
  void randomFrame() {
    eng::Input& in = engine->input();
    if (!down) {
      if (chance(0.15)) {
        in.press(randomPoint());
        down = true;
      }
    } else {
      const int act = std::uniform_int_distribution<int>(0, 99)(rng);
      if (act < 40)
        in.move(randomPoint());
      else if (act < 65) {
        // A purposeful drop: the held item onto its own holder, sometimes.
        eng::Object* held = dragDrop()->currentItem();
        auto* it = held ? held->getComponent<game::Item>() : nullptr;
        eng::Object* h = it ? holderFor(it->Properity, true) : nullptr;
        if (h) in.move(screen(h->position()));
      } else if (act < 85) {
        in.release(randomPoint());
        down = false;
      } else if (act < 92) {
        in.cancel();
        down = false;
      }
    }
    step();
    stayInTheGame();
  }

  // Checks what must hold after every frame.
  void checkFrame(const char* where) {
    if (DragDrop::MaxScore > 0) {
      ASSERT_GE(DragDrop::Score, 0) << where;
      ASSERT_LE(DragDrop::Score, DragDrop::MaxScore) << where;
    }
    for (eng::Object* o : items()) {
      const eng::Vec3 p = o->position();
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << o->name() << " " << where;
    }
  }

  // Finishes the level on the board as a patient child would: each free item
  // onto its own holder. True when the level ended and the next was built.
  bool solve(int& frames) {
    if (down) {
      engine->input().release(screen({0, -2.3f, 0}));
      down = false;
      step();
      ++frames;
    }
    const int limit = 60 * 240;
    const int start = frames;
    auto frame = [&] {
      step();
      ++frames;
      stayInTheGame();
    };
    while (frames - start < limit) {
      stayInTheGame();
      if (HasFatalFailure()) return false;
      DragDrop* dd = dragDrop();
      if (dd->FinishFlag) {
        while (dragDrop()->FinishFlag && frames - start < limit) frame();
        return !dragDrop()->FinishFlag && DragDrop::Score == DragDrop::MaxScore;
      }
      eng::Object* next = nullptr;
      for (eng::Object* o : items()) {
        auto* it = o->getComponent<game::Item>();
        auto* box = o->getComponent<eng::BoxCollider2D>();
        if (it && it->Position != 3 && !it->BackFlag && o->name().starts_with("Item") && box && box->enabled()) {
          next = o;
          break;
        }
      }
      if (!next) {  // everything is locked, sliding or going home: wait
        frame();
        continue;
      }
      press(next->position());
      ++frames;
      eng::Object* held = dd->currentItem();
      auto* it = held ? held->getComponent<game::Item>() : nullptr;
      eng::Object* target = it ? holderFor(it->Properity, true) : nullptr;
      const eng::Vec3 from = held ? held->position() : next->position();
      const eng::Vec3 to = target ? target->position() : from;
      for (int k = 1; k <= 8; ++k, ++frames) moveTo(from + (to - from) * (float(k) / 8));
      release(to);
      ++frames;
      for (int k = 0; k < 45; ++k) {
        frame();
        checkFrame("while solving");
        if (HasFatalFailure()) return false;
      }
    }
    return false;
  }
};

TEST_P(RandomTouchSoak, EveryLevelCanStillBeFinished) {
  const int type = GetParam();
  const int seeds = envInt("KIDSORT_SOAK_SEEDS", 1);
  const int levels = envInt("KIDSORT_SOAK_LEVELS", 2);
  const int spell = envInt("KIDSORT_SOAK_FRAMES", 1500);
  long long randomFrames = 0, solverFrames = 0, solved = 0, endedByChance = 0;
  for (int seed = 1; seed <= seeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    load(type, (unsigned long long)(seed * 1000 + type));
    rng.seed(unsigned(seed * 7919 + type));
    down = false;
    for (int level = 0; level < levels; ++level) {
      bool finishing = dragDrop()->FinishFlag;
      for (int f = 0; f < spell; ++f) {
        randomFrame();
        checkFrame("while touching at random");
        if (HasFatalFailure()) return;
        if (dragDrop()->FinishFlag && !finishing) ++endedByChance;
        finishing = dragDrop()->FinishFlag;
      }
      randomFrames += spell;
      int frames = 0;
      ASSERT_TRUE(solve(frames)) << "level " << controller()->gameOrder << " could not be finished";
      solverFrames += frames;
      ++solved;
    }
    engine.reset();
  }
  std::printf(
      "SOAK: game %d, %d seeds, %lld levels finished by the solver, %lld ended during random touches, "
      "%lld random frames, %lld solver frames, %lld exits by the back button\n",
      type, seeds, solved, endedByChance, randomFrames, solverFrames, exits);
}

INSTANTIATE_TEST_SUITE_P(Games, RandomTouchSoak, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "game" + std::to_string(info.param); });

}  // namespace
}  // namespace kidsort_test
