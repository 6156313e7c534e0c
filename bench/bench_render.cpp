// Cost of one headless frame: the software renderer drawing 40 sprites of
// 256 x 256 pixels (turned and half transparent, as items, holders and
// sparks are), with and without a UI layer, at the 2048 x 1536 reference
// size and at the 1024 x 768 default.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "engine/platform/camera.h"
#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// Writes a 256 x 256 picture through the renderer itself: a one-frame scene
// with a plain UI image, saved as PNG, then loaded back as a sprite.
std::shared_ptr<Sprite> makePicture(const fs::path& dir) {
  fs::path file = dir / "square.png";
  {
    Renderer r(256, 256);
    Scene s;
    s.setBackground(Color{0.9f, 0.4f, 0.2f, 1});
    Camera cam;
    r.render(s, cam);
    r.savePng(file);
  }
  return loadSpriteFile(file, "square");
}

void frame(benchmark::State& state, int w, int h, bool rotated, bool withUi) {
  Log::instance().setStderr(false);
  fs::path dir = fs::temp_directory_path() / ("kidsort_bench_render_" + std::to_string(getpid()));
  fs::create_directories(dir);
  auto pic = makePicture(dir);
  Scene scene;
  Camera cam;
  for (int i = 0; i < 40; ++i) {
    Object* o = scene.createObject("s" + std::to_string(i));
    o->setPosition({-8.0f + float(i % 8) * 2.2f, -5.0f + float(i / 8) * 2.5f, float(i % 3)});
    if (rotated) o->setEulerAngles({0, 0, float(i * 17 % 360)});
    auto* r = o->addComponent<SpriteRenderer>();
    r->sprite = pic;
    r->sortingOrder = i % 4;
    r->color = Color{1, 1, 1, i % 2 ? 0.6f : 1.0f};
  }
  if (withUi) {
    for (int i = 0; i < 4; ++i) {
      Object* o = scene.createObject("ui" + std::to_string(i));
      auto* rect = o->addComponent<UIRect>();
      rect->anchoredPosition = {float(i * 300 - 450), -600};
      rect->sizeDelta = {250, 250};
      auto* img = o->addComponent<Image>();
      img->sprite = pic;
      img->fillMethod = i % 2 ? Image::Fill::Radial : Image::Fill::Horizontal;
      img->fillAmount = 0.7f;
    }
    Object* t = scene.createObject("title");
    t->addComponent<UIRect>()->sizeDelta = {1200, 140};
    t->addComponent<Text>()->text = "kidsort";
  }
  Renderer renderer(w, h);
  for (auto _ : state) renderer.render(scene, cam);
  state.SetItemsProcessed(state.iterations() * 40);
  fs::remove_all(dir);
}

void BM_Frame2048Rotated(benchmark::State& s) { frame(s, 2048, 1536, true, false); }
void BM_Frame2048Upright(benchmark::State& s) { frame(s, 2048, 1536, false, false); }
void BM_Frame2048RotatedWithUi(benchmark::State& s) { frame(s, 2048, 1536, true, true); }
void BM_Frame1024Rotated(benchmark::State& s) { frame(s, 1024, 768, true, false); }

BENCHMARK(BM_Frame2048Rotated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame2048Upright)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame2048RotatedWithUi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame1024Rotated)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
