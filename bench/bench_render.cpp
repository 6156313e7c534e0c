// Cost of one headless frame: the software renderer drawing 40 sprites of
// 256 x 256 pixels (turned and half transparent, as items, holders and
// sparks are), with and without a UI layer, at the 2048 x 1536 reference
// size and at the 1024 x 768 default.
//
// And a fade in a window drawn by software (SDL's dummy video driver, so
// no display is needed and nothing is sent to one): the game's background,
// holders and items under a full-screen white cover whose alpha changes every
// frame, still beneath or with confetti moving over them, at 1024 x 768 and
// 1920 x 1080. The window is drawn, not presented.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "engine/platform/camera.h"
#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl/sdl_backend.h"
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

// One frame of a level's fade: `moving` confetti over the still picture or none.
void fade(benchmark::State& state, bool moving) {
  Log::instance().setStderr(false);
  const int w = int(state.range(0)), h = int(state.range(1));
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, w, h, SDL_WINDOW_HIDDEN);
  {
    Renderer renderer(makeSdlWindowBackend(window));
    const fs::path assets = KIDSORT_ASSET_DIR;
    auto pic = [&](const std::string& name) { return loadSpriteFile(assets / (name + ".png"), name); };
    Scene scene;
    Camera cam;
    auto add = [&](const std::string& name, Vec3 at, int order) {
      auto* r = scene.createObject(name)->addComponent<SpriteRenderer>();
      r->object().setPosition(at);
      r->sprite = pic(name);
      r->sortingOrder = order;
      return r;
    };
    add("Backgrounds/a_orman", {0, 0, 0}, -10);
    for (int i = 0; i < 3; ++i) add("Holders/g1_elma_kirmizi", {-6.5f + float(i) * 6.5f, -5, 0}, 0);
    const char* items[] = {"ShapeObjects/g1_cicek_kirmizi", "ShapeObjects/g1_cicek_mavi", "ShapeObjects/g1_cicek_sari"};
    for (int i = 0; i < 9; ++i) add(items[i % 3], {-8.0f + float(i) * 2.0f, 2.0f + float(i % 3), 0}, 2);
    std::vector<SpriteRenderer*> confetti;
    if (moving)
      for (int i = 0; i < 88; ++i) {
        SpriteRenderer* c = add("Effects/confetti", {0, 0, 0}, 47);
        c->color = Color{1, 0.3f + float(i % 4) * 0.2f, 0.35f, 1};
        c->object().setLocalScale({0.7f, 0.7f, 1});
        confetti.push_back(c);
      }
    Object* cover = scene.createObject("fade");
    auto* rect = cover->addComponent<UIRect>();
    rect->stretch = true;
    rect->sizeDelta = {8, 8};
    auto* img = cover->addComponent<Image>();
    img->sprite = pic("UI/fade");
    img->order = 50;
    long long n = 0;
    for (auto _ : state) {
      ++n;
      img->color = Color{1, 1, 1, float(1 + n % 254) / 255.0f};
      for (size_t i = 0; i < confetti.size(); ++i) {
        const float t = float(n % 60) / 60.0f, a = float(i) * 0.0714f;
        confetti[i]->object().setPosition({std::cos(a) * 14.0f * t, std::sin(a) * 9.0f * t - 3.0f * t * t, 0});
      }
      renderer.render(scene, cam);
    }
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_FadeOverStillWindow(benchmark::State& s) { fade(s, false); }
void BM_FadeWithConfettiWindow(benchmark::State& s) { fade(s, true); }

BENCHMARK(BM_FadeOverStillWindow)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FadeWithConfettiWindow)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
