#pragma once
// Software blending straight into a 32-bit SDL surface: the same pixels as
// SDL's own software renderer blends, four at a time.

#include <SDL.h>

namespace eng {

// Blends `c` over `dst` of `s` the way SDL's software renderer blends a
// filled rectangle, pixel for pixel the same, but four pixels at a time.
// With `under`, a picture of the same size and layout as `s`, the pixels
// blended over are read from it instead (a fade drawn over a kept picture:
// one pass instead of a copy and a blend). False (nothing done) for pixel
// layouts other than four 8-bit channels.
bool blendFill(SDL_Surface* s, const SDL_FRect& dst, SDL_Color c, const SDL_Surface* under = nullptr);

// Copies the `sw` x `sh` picture at `src` (32-bit pixels with red, green and
// blue at bits 16, 8 and 0, and alpha at 24 when `srcAlpha`) over `dst` of
// `s`, nearest pixel, tinted by `c` and blended. False (nothing done) for a
// target of another layout. SDL's own tinted blending takes about ten
// nanoseconds a pixel: a burst of a hundred sparks would cost most of a frame.
bool tintedCopy(SDL_Surface* s, const SDL_FRect& dst, const Uint8* src, int pitch, int sw, int sh, bool srcAlpha,
                SDL_Color c);

// True (and the colour) when every pixel of `s` is the same.
bool uniformColour(SDL_Surface* s, SDL_Color& colour);

}  // namespace eng
