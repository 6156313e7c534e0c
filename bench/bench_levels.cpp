// Level set-up cost: one level change (play-field reset, catalogue parse and
// build, hint and shadow hand-over) per game type and order on the shipped
// game scene, with every picture already loaded once; and one parse of each
// shipped catalogue.
//
//   KIDSORT_ASSETS=<asset folder with pictures> bench_levels

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/registry.h"
#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "game/levels/game_controller.h"
#include "game/levels/parse_objects.h"
#include "game/register.h"

namespace {

std::filesystem::path assetDir() {
  if (const char* env = std::getenv("KIDSORT_ASSETS"); env && *env) return env;
  return KIDSORT_ASSET_DIR;
}

std::unique_ptr<eng::Engine> makeEngine() {
  eng::Log::instance().setStderr(false);
  game::registerGameComponents(eng::Registry::instance());
  eng::EngineConfig c;
  c.headless = true;
  c.render = false;
  c.memoryPrefs = true;
  c.seed = 42;
  c.assetDir = assetDir();
  return std::make_unique<eng::Engine>(c);
}

// The level end removes the drop shadows (the items' children) before the
// reset; a level change without it would copy old shadows into new ones.
void removeShadows() {
  for (const char* layout : {"NineObjects", "EightObjects"}) {
    eng::Object* group = eng::scene().findAny(layout);
    for (size_t i = 0; group && i < group->childCount(); ++i) {
      eng::Object* item = group->child(i);
      while (item->childCount() > 0) eng::destroy(item->child(0));
    }
  }
}

void BM_LevelChange(benchmark::State& state) {
  const int type = int(state.range(0));
  const int order = int(state.range(1));
  auto engine = makeEngine();
  engine->prefs().setInt("game_type", type);
  engine->prefs().setInt("game_order_" + std::to_string(type), order);
  if (!engine->loadSceneNow(3)) {
    state.SkipWithError("the game scene does not load");
    return;
  }
  engine->step();  // start sequence: the first build
  auto* gc = eng::find("GamePlay")->getComponent<game::GameController>();
  // Every picture the level can show is loaded once before timing.
  for (int i = 0; i < 50; ++i) {
    removeShadows();
    gc->setUpGameForNewLevel();
    engine->step();
  }
  for (auto _ : state) {
    gc->setUpGameForNewLevel();
    state.PauseTiming();
    removeShadows();
    engine->step();  // frees what was destroyed, as the frame loop would
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelChange)
    ->ArgNames({"type", "order"})
    ->Args({1, 1})
    ->Args({1, 4})
    ->Args({1, 21})
    ->Args({2, 1})
    ->Args({2, 18})
    ->Args({3, 5})
    ->Args({3, 12})
    ->Args({3, 19})
    ->Unit(benchmark::kMicrosecond);

void BM_ParseCatalogue(benchmark::State& state) {
  const bool shapes = state.range(0) != 0;
  const std::string path = shapes ? "ShapeObjects/shapeObjects" : "ShapeObjects/objects";
  const std::string group = shapes ? "g5" : "g1";
  auto engine = makeEngine();
  size_t count = 0;
  for (auto _ : state) {
    game::ParseObjects p(engine->resources());
    count = p.parseObjects(path, group).size();
    benchmark::DoNotOptimize(count);
  }
  state.counters["records"] = double(count);
}
BENCHMARK(BM_ParseCatalogue)->ArgName("shapeObjects")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
