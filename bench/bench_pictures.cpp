// Pictures: reading a size from the header, decoding at the size shown
// from the full picture and from its copies, and a drawn frame of the game scene (headless
// software drawing) at two screen sizes.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/sprite.h"
#include "engine/data/prefs.h"
#include "game/register.h"

namespace fs = std::filesystem;

namespace {

fs::path assets() {
  const char* env = std::getenv("KIDSORT_ASSETS");
  return env && *env ? fs::path(env) : fs::path(KIDSORT_ASSET_DIR);
}

void BM_HeaderOnly(benchmark::State& state) {
  const fs::path file = assets() / "Backgrounds/a_orman.png";
  for (auto _ : state) benchmark::DoNotOptimize(eng::readPictureHeader(file));
}
BENCHMARK(BM_HeaderOnly)->Unit(benchmark::kMicrosecond);

// The splash background at what it covers on 1024 x 768 and 1920 x 1080
// windows: read from the full picture, and as a sprite decodes it, from the
// smallest of its copies that has the pixels.
void BM_DecodeBackground(benchmark::State& state) {
  const fs::path file = assets() / "Backgrounds/splash.png";
  const int w = int(state.range(0)), h = int(state.range(1));
  const bool fromCopy = state.range(2) != 0;
  std::shared_ptr<eng::Sprite> sprite = eng::loadSpriteFile(file, "Backgrounds/splash");
  for (auto _ : state) {
    if (fromCopy) {
      sprite->release();
      if (!sprite->decodeNow(w, h)) state.SkipWithError("no decode");
    } else {
      eng::DecodeResult r = eng::decodePicture(file, w, h);
      if (!r.pixels) state.SkipWithError(r.error.c_str());
    }
  }
  state.SetLabel(fromCopy ? "smallest copy" : "full picture");
}
BENCHMARK(BM_DecodeBackground)
    ->Args({1850, 1366, 0})
    ->Args({1850, 1366, 1})
    ->Args({2607, 1925, 0})
    ->Args({2607, 1925, 1})
    ->Unit(benchmark::kMillisecond);

void BM_DecodeItem(benchmark::State& state) {
  const fs::path file = assets() / "ShapeObjects/g1_cicek_kirmizi.png";
  const int side = int(state.range(0));
  for (auto _ : state) {
    eng::DecodeResult r = eng::decodePicture(file, side, side);
    if (!r.pixels) state.SkipWithError(r.error.c_str());
  }
}
BENCHMARK(BM_DecodeItem)->Arg(240)->Arg(169)->Unit(benchmark::kMicrosecond);

// One frame of the colour game, logic and drawing, into an off-screen target.
void BM_GameFrameDrawn(benchmark::State& state) {
  eng::Log::instance().setStderr(false);
  eng::EngineConfig cfg;
  cfg.headless = true;
  cfg.render = true;
  cfg.memoryPrefs = true;
  cfg.seed = 99;
  cfg.screenWidth = int(state.range(0));
  cfg.screenHeight = int(state.range(1));
  cfg.assetDir = assets();
  eng::Engine engine(cfg);
  game::registerGameComponents(engine.registry());
  engine.prefs().setInt("game_type", 1);
  if (!engine.loadSceneNow(3)) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  engine.run(5);  // the first frames decode what they show
  for (auto _ : state) engine.step();
}
BENCHMARK(BM_GameFrameDrawn)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
