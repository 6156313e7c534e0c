// The play field's cost without rendering: one frame of the game scene during
// play, and one full level change (reset, build, shadows, hint copies).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/camera.h"
#include "engine/engine.h"
#include "engine/platform/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/data/prefs.h"
#include "game/levels/game_controller.h"
#include "game/playfield/drag_drop.h"
#include "game/playfield/item.h"
#include "game/register.h"

namespace {

std::unique_ptr<eng::Engine> gameScene(int type) {
  eng::Log::instance().setStderr(false);
  eng::EngineConfig cfg;
  cfg.headless = true;
  cfg.render = false;
  cfg.memoryPrefs = true;
  cfg.seed = 99;
  const char* env = std::getenv("KIDSORT_ASSETS");
  cfg.assetDir = env && *env ? env : KIDSORT_ASSET_DIR;
  auto engine = std::make_unique<eng::Engine>(cfg);
  game::registerGameComponents(engine->registry());
  engine->prefs().setInt("game_type", type);
  if (!engine->loadSceneNow(3)) return nullptr;
  engine->step();
  return engine;
}

eng::Object* anyItem() {
  eng::Object* g = eng::find("NineObjects");
  if (!g) g = eng::find("EightObjects");
  return g && g->childCount() ? g->child(0) : nullptr;
}

// Items swinging at rest, the hint timer running, physics stepping.
void BM_PlayFrameIdle(benchmark::State& state) {
  auto engine = gameScene(int(state.range(0)));
  if (!engine) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  for (auto _ : state) {
    // Keep the hint hand from firing (it is measured in its own run below).
    game::DragDrop::Score = game::DragDrop::MaxScore - 1;
    engine->step();
  }
}
BENCHMARK(BM_PlayFrameIdle)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// Every item picked up once and back home: each one redoes its home steps
// (collider replaced, shadow reset) every frame until it is held again.
void BM_PlayFrameAllItemsHome(benchmark::State& state) {
  auto engine = gameScene(1);
  eng::Object* g = engine ? eng::find("NineObjects") : nullptr;
  if (!g) g = engine ? eng::find("EightObjects") : nullptr;
  if (!g) {
    state.SkipWithError("no level was built");
    return;
  }
  for (const auto& c : g->children())
    if (auto* it = c->getComponent<game::Item>()) it->Position = 2;
  engine->step();
  for (auto _ : state) {
    game::DragDrop::Score = game::DragDrop::MaxScore - 1;
    engine->step();
  }
}
BENCHMARK(BM_PlayFrameAllItemsHome)->Unit(benchmark::kMicrosecond);

// A finger dragging an item back and forth over the field.
void BM_PlayFrameDragging(benchmark::State& state) {
  auto engine = gameScene(1);
  eng::Object* item = engine ? anyItem() : nullptr;
  if (!item) {
    state.SkipWithError("no item to drag");
    return;
  }
  eng::Camera& cam = engine->camera();
  auto screen = [&](float x, float y) {
    eng::Vec3 s = cam.worldToScreen({x, y, 0});
    return eng::Vec2{s.x, s.y};
  };
  eng::Vec3 p = item->position();
  engine->input().press(screen(p.x, p.y));
  engine->step();
  int k = 0;
  for (auto _ : state) {
    float t = float(k++ % 120) / 120.0f;
    engine->input().move(screen(-8.0f + 16.0f * t, -2.0f - 3.0f * t));
    engine->step();
  }
}
BENCHMARK(BM_PlayFrameDragging)->Unit(benchmark::kMicrosecond);

// From one level to the next: what the level end asks of the game controller.
void BM_LevelChange(benchmark::State& state) {
  auto engine = gameScene(int(state.range(0)));
  if (!engine) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  eng::Object* gamePlay = eng::find("GamePlay");
  auto* gc = gamePlay->getComponent<game::GameController>();
  for (auto _ : state) {
    // The level end removes the shadows before asking for the next level.
    for (const char* name : {"NineObjects", "EightObjects"})
      if (eng::Object* g = eng::find(name))
        for (const auto& c : g->children())
          if (c->childCount()) eng::destroy(c->child(0));
    gc->setUpGameForNewLevel();
    state.PauseTiming();
    engine->step();  // frees what was destroyed, starts what was made
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelChange)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
