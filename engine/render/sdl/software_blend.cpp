// Fills and tinted copies blended into 32-bit surfaces with SDL's sums, four pixels at a time with SSE2.

#include "engine/render/sdl/software_blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>

namespace eng {

namespace {

// Two 8-bit values, in the low bytes of two 16-bit lanes, times `f` / 255
// (rounded down, as SDL's own blending rounds).
inline Uint32 mulDiv255(Uint32 lanes, Uint32 f) {
  const Uint32 x = lanes * f;
  return ((x + 0x00010001u + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

inline Uint32 div255(Uint32 x) { return (x + 1 + (x >> 8)) >> 8; }  // x / 255 rounded down, x < 65536

}  // namespace

bool blendFill(SDL_Surface* s, const SDL_FRect& dst, SDL_Color c, const SDL_Surface* under) {
  const SDL_PixelFormat* f = s->format;
  if (f->BytesPerPixel != 4 || f->Rloss || f->Gloss || f->Bloss || (f->Amask && f->Aloss) || SDL_MUSTLOCK(s))
    return false;
  if (under && (under->w != s->w || under->h != s->h || under->format->format != f->format || SDL_MUSTLOCK(under)))
    return false;
  // The rectangle as SDL's renderer makes it whole, clipped to the target.
  SDL_Rect r{int(dst.x), int(dst.y), std::max(int(dst.w), 1), std::max(int(dst.h), 1)}, clipped;
  if (!SDL_IntersectRect(&r, &s->clip_rect, &clipped)) return true;
  const auto mul = [](Uint8 a, Uint8 b) { return Uint8(unsigned(a) * unsigned(b) / 255u); };
  const Uint32 add = SDL_MapRGBA(f, mul(c.r, c.a), mul(c.g, c.a), mul(c.b, c.a), c.a);
  const Uint32 keep = f->Rmask | f->Gmask | f->Bmask | f->Amask;
  const Uint32 inva = 255u - c.a;
  auto* row = static_cast<Uint8*>(s->pixels) + clipped.y * s->pitch + clipped.x * 4;
  const Uint8* from = under ? static_cast<const Uint8*>(under->pixels) + clipped.y * under->pitch + clipped.x * 4 : row;
  const int fromPitch = under ? under->pitch : s->pitch;
#if defined(__SSE2__)
  // Each channel widened to 16 bits: x * inva / 255 rounded down as
  // (x + 1 + (x >> 8)) >> 8, the same as the lanes below. No channel's sum
  // passes 255 (x * (255 - a) / 255 + c * a / 255), so bytes add alone.
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), factor = _mm_set1_epi16(short(inva));
  const __m128i addAll = _mm_set1_epi32(int(add)), keepAll = _mm_set1_epi32(int(keep));
  const auto scale = [&](__m128i x) {
    x = _mm_mullo_epi16(x, factor);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  };
#endif
  for (int y = 0; y < clipped.h; ++y, row += s->pitch, from += fromPitch) {
    auto* px = reinterpret_cast<Uint32*>(row);
    const auto* in = reinterpret_cast<const Uint32*>(from);
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= clipped.w; x += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
      const __m128i mixed = _mm_packus_epi16(scale(_mm_unpacklo_epi8(v, zero)), scale(_mm_unpackhi_epi8(v, zero)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(px + x), _mm_and_si128(_mm_add_epi8(mixed, addAll), keepAll));
    }
#endif
    for (; x < clipped.w; ++x) {
      const Uint32 v = in[x];
      px[x] = ((mulDiv255(v & 0x00ff00ffu, inva) | (mulDiv255((v >> 8) & 0x00ff00ffu, inva) << 8)) + add) & keep;
    }
  }
  return true;
}

bool tintedCopy(SDL_Surface* s, const SDL_FRect& dst, const Uint8* src, int pitch, int sw, int sh, bool srcAlpha,
                SDL_Color c) {
  const SDL_PixelFormat* f = s->format;
  if (f->BytesPerPixel != 4 || f->Rmask != 0xff0000u || f->Gmask != 0xff00u || f->Bmask != 0xffu || SDL_MUSTLOCK(s) ||
      sw <= 0 || sh <= 0)
    return false;
  // The rectangle as SDL's renderer makes it whole, clipped to the target.
  SDL_Rect r{int(dst.x), int(dst.y), std::max(int(dst.w), 1), std::max(int(dst.h), 1)}, clipped;
  if (!SDL_IntersectRect(&r, &s->clip_rect, &clipped)) return true;
  const Uint32 stepX = (Uint32(sw) << 16) / Uint32(r.w), stepY = (Uint32(sh) << 16) / Uint32(r.h);
  const auto column = [&](int x) { return std::min(int((Uint32(x - r.x) * stepX + stepX / 2) >> 16), sw - 1); };
#if defined(__SSE2__)
  // Four pixels at a time, each channel widened to 16 bits, with the same
  // sums as the pixels one at a time below. A pixel of no alpha comes out
  // as it was: times 0 its picture adds nothing, and x * 255 / 255 is x.
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
  const __m128i tint = _mm_set_epi16(0, short(c.r), short(c.g), short(c.b), 0, short(c.r), short(c.g), short(c.b));
  const __m128i tintAlpha = _mm_set1_epi16(short(c.a)), alphaByte = _mm_set1_epi32(int(0xff000000u));
  const auto by255 = [&](__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  };
  const auto mix = [&](__m128i p, __m128i d) {
    // Lanes: blue, green, red, alpha of two pixels.
    const __m128i alpha = srcAlpha ? _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xff), 0xff) : full;
    const __m128i a = by255(_mm_mullo_epi16(alpha, tintAlpha));
    const __m128i sc = by255(_mm_mullo_epi16(by255(_mm_mullo_epi16(p, tint)), a));
    return _mm_add_epi16(sc, by255(_mm_mullo_epi16(d, _mm_sub_epi16(full, a))));
  };
#endif
  for (int y = clipped.y; y < clipped.y + clipped.h; ++y) {
    const int sy = std::min(int((Uint32(y - r.y) * stepY + stepY / 2) >> 16), sh - 1);
    const auto* in = reinterpret_cast<const Uint32*>(src + sy * pitch);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    int x = clipped.x;
#if defined(__SSE2__)
    for (; x + 4 <= clipped.x + clipped.w; x += 4) {
      const __m128i p =
          _mm_set_epi32(int(in[column(x + 3)]), int(in[column(x + 2)]), int(in[column(x + 1)]), int(in[column(x)]));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
      const __m128i lo = mix(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(d, zero));
      const __m128i hi = mix(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(d, zero));
      const __m128i mixed = _mm_andnot_si128(alphaByte, _mm_packus_epi16(lo, hi));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(mixed, _mm_and_si128(d, alphaByte)));
    }
#endif
    for (; x < clipped.x + clipped.w; ++x) {
      const int sx = column(x);
      const Uint32 p = in[sx];
      const Uint32 a = div255((srcAlpha ? p >> 24 : 255u) * c.a);
      if (a == 0) continue;
      const Uint32 inva = 255u - a, d = out[x];
      const Uint32 sr = div255(div255(((p >> 16) & 0xffu) * c.r) * a),
                   sg = div255(div255(((p >> 8) & 0xffu) * c.g) * a), sb = div255(div255((p & 0xffu) * c.b) * a);
      out[x] = (d & 0xff000000u) | (sr + div255(((d >> 16) & 0xffu) * inva)) << 16 |
               (sg + div255(((d >> 8) & 0xffu) * inva)) << 8 | (sb + div255((d & 0xffu) * inva));
    }
  }
  return true;
}

bool uniformColour(SDL_Surface* s, SDL_Color& colour) {
  if (!s || s->w <= 0 || s->h <= 0 || s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
  const auto* row = static_cast<const Uint8*>(s->pixels);
  const Uint32 first = *reinterpret_cast<const Uint32*>(row);
  for (int y = 0; y < s->h; ++y, row += s->pitch) {
    const auto* px = reinterpret_cast<const Uint32*>(row);
    for (int x = 0; x < s->w; ++x)
      if (px[x] != first) return false;
  }
  SDL_GetRGBA(first, s->format, &colour.r, &colour.g, &colour.b, &colour.a);
  return true;
}
}  // namespace eng
