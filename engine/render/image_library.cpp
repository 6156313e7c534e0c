// The picture library's functions, opened from its shared library on first
// use. The program does not link SDL2_image: its TIFF, WebP and JPEG readers
// (and what they pull in) would be loaded by every run before main()
// starts, though a headless run that takes no screenshot never decodes a
// pixel (picture sizes come from the file headers). These definitions stand
// in for the library's own; the first one called opens the library. When it
// cannot be opened, every call fails with the reason, which the callers log.

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/shared_library.h"

namespace {

#define KIDSORT_IMAGE_FUNCTIONS(X) \
  X(IMG_Init)                      \
  X(IMG_Load)                      \
  X(IMG_Load_RW)                   \
  X(IMG_SavePNG)

KIDSORT_LAZY_LIBRARY(Images, images, KIDSORT_IMAGE_FUNCTIONS, "picture", "libSDL2_image-2.0.so.0", "libSDL2_image.so")

}  // namespace

extern "C" {

int IMG_Init(int flags) {
  Images& i = images();
  return i.ok ? i.IMG_Init(flags) : unavailable(0);
}

SDL_Surface* IMG_Load(const char* file) {
  Images& i = images();
  return i.ok ? i.IMG_Load(file) : unavailable<SDL_Surface*>(nullptr);
}

SDL_Surface* IMG_Load_RW(SDL_RWops* src, int freesrc) {
  Images& i = images();
  if (i.ok) return i.IMG_Load_RW(src, freesrc);
  if (src && freesrc) SDL_RWclose(src);
  return unavailable<SDL_Surface*>(nullptr);
}

int IMG_SavePNG(SDL_Surface* surface, const char* file) {
  Images& i = images();
  return i.ok ? i.IMG_SavePNG(surface, file) : unavailable(-1);
}

}  // extern "C"
