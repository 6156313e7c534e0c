// The font library's functions, opened from its shared library on first use.
// The program does not link SDL2_ttf: FreeType, HarfBuzz and what they pull
// in would be loaded by every run before main() starts, though only a run
// that draws a text needs them. These definitions stand in for the library's
// own; the first one called opens the library. When it cannot be opened,
// TTF_Init fails with the reason (the renderer logs its one line and draws
// no texts) and nothing else is ever reached.

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/shared_library.h"

namespace {

#define KIDSORT_FONT_FUNCTIONS(X) \
  X(TTF_Init)                     \
  X(TTF_Quit)                     \
  X(TTF_OpenFontRW)               \
  X(TTF_CloseFont)                \
  X(TTF_SetFontWrappedAlign)      \
  X(TTF_RenderUTF8_Blended_Wrapped)

KIDSORT_LAZY_LIBRARY(Fonts, fonts, KIDSORT_FONT_FUNCTIONS, "font", "libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so")

}  // namespace

extern "C" {

int TTF_Init(void) {
  Fonts& f = fonts();
  return f.ok ? f.TTF_Init() : unavailable(-1);
}

void TTF_Quit(void) {
  if (Fonts& f = fonts(); f.ok) f.TTF_Quit();
}

TTF_Font* TTF_OpenFontRW(SDL_RWops* src, int freesrc, int ptsize) {
  Fonts& f = fonts();
  if (f.ok) return f.TTF_OpenFontRW(src, freesrc, ptsize);
  if (src && freesrc) SDL_RWclose(src);
  return unavailable<TTF_Font*>(nullptr);
}

void TTF_CloseFont(TTF_Font* font) {
  if (Fonts& f = fonts(); f.ok) f.TTF_CloseFont(font);
}

void TTF_SetFontWrappedAlign(TTF_Font* font, int align) {
  if (Fonts& f = fonts(); f.ok) f.TTF_SetFontWrappedAlign(font, align);
}

SDL_Surface* TTF_RenderUTF8_Blended_Wrapped(TTF_Font* font, const char* text, SDL_Color fg, Uint32 wrapLength) {
  Fonts& f = fonts();
  return f.ok ? f.TTF_RenderUTF8_Blended_Wrapped(font, text, fg, wrapLength) : unavailable<SDL_Surface*>(nullptr);
}

}  // extern "C"
