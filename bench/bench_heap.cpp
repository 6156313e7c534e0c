// Big picture textures in a software window, with the game's heap policy
// (big blocks have mappings of their own, given back when freed): a
// background's shown part at 1920 x 1080 made as a new texture, whose pages
// come fresh from the system, against filled into one already in memory
// (the spare texture a software window keeps for the next background).

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/platform/heap.h"

namespace {

// A background decoded for a 1920 x 1080 window, and the part it shows.
constexpr int kDecodedW = 2601, kDecodedH = 1921;
constexpr int kPartW = 2005, kPartH = 1165;

struct SoftwareTarget {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* ren = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  std::vector<Uint32> pixels = std::vector<Uint32>(size_t(kDecodedW) * kDecodedH, 0xff336699u);
  ~SoftwareTarget() {
    if (ren) SDL_DestroyRenderer(ren);
    if (surface) SDL_FreeSurface(surface);
  }
  SDL_Texture* make() const {
    return SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kPartW, kPartH);
  }
  void fill(SDL_Texture* t) const { SDL_UpdateTexture(t, nullptr, pixels.data(), kDecodedW * 4); }
};

void BM_BackgroundTextureMade(benchmark::State& state) {
  eng::setHeapPolicy();
  SoftwareTarget target;
  if (!target.ren) return state.SkipWithError("no software renderer");
  for (auto _ : state) {
    SDL_Texture* t = target.make();
    target.fill(t);
    SDL_DestroyTexture(t);
  }
}
BENCHMARK(BM_BackgroundTextureMade)->Unit(benchmark::kMillisecond);

void BM_BackgroundTextureFilled(benchmark::State& state) {
  eng::setHeapPolicy();
  SoftwareTarget target;
  if (!target.ren) return state.SkipWithError("no software renderer");
  SDL_Texture* t = target.make();
  for (auto _ : state) target.fill(t);
  SDL_DestroyTexture(t);
}
BENCHMARK(BM_BackgroundTextureFilled)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
