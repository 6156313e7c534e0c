// The shell: a scene change menu -> game -> menu, from the load request to
// the end of the new scene's first frame (its starts run and it is drawn, so
// its pictures are decoded), and one steady frame of the menu. The child
// never waits on a change longer than the overlay's 1 s, and no menu frame
// should take over 4 ms of work.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "game/register.h"

namespace {

std::unique_ptr<eng::Engine> shellEngine(bool render) {
  eng::EngineConfig c;
  c.headless = true;
  c.seed = 1;
  c.render = render;
  c.memoryPrefs = true;
  c.assetDir = KIDSORT_ASSET_DIR;
  auto engine = std::make_unique<eng::Engine>(c);
  game::registerGameComponents(engine->registry());
  engine->prefs().setInt("game_type", 1);
  return engine;
}

// Seconds from asking for scene `n` to the end of its first frame.
double change(eng::Engine& engine, int n) {
  auto t0 = std::chrono::steady_clock::now();
  engine.loadSceneNow(n);
  engine.step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_SceneChange(benchmark::State& state) {
  const int from = int(state.range(0)), to = int(state.range(1));
  eng::Log::instance().setStderr(false);
  auto engine = shellEngine(true);
  double worst = 0;
  for (auto _ : state) {
    change(*engine, from);
    engine->step();
    double s = change(*engine, to);
    worst = std::max(worst, s);
    state.SetIterationTime(s);
  }
  state.counters["worst_ms"] = worst * 1e3;
}
BENCHMARK(BM_SceneChange)->Args({1, 3})->Args({3, 1})->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
  eng::Log::instance().setStderr(false);
  auto engine = shellEngine(false);
  engine->loadSceneNow(1);
  for (int i = 0; i < 120; ++i) engine->step();  // past the first call and its sound
  double worst = 0;
  for (auto _ : state) {
    engine->step();
    worst = std::max(worst, engine->lastFrameWork());
  }
  state.counters["worst_work_us"] = worst * 1e6;
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
