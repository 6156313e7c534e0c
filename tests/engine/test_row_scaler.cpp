// The row scaler on pixels given by hand: the area each new pixel covers
// (whole and split source pixels, odd sizes either way, one-pixel
// pictures), the alpha weighting that keeps transparent pixels from lending
// colour, the opaque shortcut, the two byte orders it writes, and a source
// that stops short of its last rows.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/render/row_scaler.h"

namespace {

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgba& c) {
  return o << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

constexpr Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kClearGreen{0, 255, 0, 0}, kNone{0, 0, 0, 0};

struct Case {
  const char* name;
  int sw, sh, w, h;
  bool opaque;               // the picture is known to be opaque
  std::vector<Rgba> source;  // sw x sh, row after row
  std::vector<Rgba> want;    // w x h
  int rowsGiven = -1;        // -1: every row
};

// Three shades of grey-red, opaque: 0, 90, 180 (and 30, 150 for the new
// pixels that cover one and a half of them).
const Rgba kA{0, 10, 20, 255}, kB{90, 40, 60, 255}, kC{180, 70, 100, 255};

const Case kCases[] = {
    {"one pixel as it is", 1, 1, 1, 1, false, {{12, 34, 56, 78}}, {{12, 34, 56, 78}}},
    {"the same size: a plain copy", 2, 1, 2, 1, false, {kRed, kClearGreen}, {kRed, kClearGreen}},
    {"a row of three into one pixel", 3, 1, 1, 1, false, {kA, kB, kC}, {{90, 40, 60, 255}}},
    {"a column of three into one pixel", 1, 3, 1, 1, false, {kA, kB, kC}, {{90, 40, 60, 255}}},
    {"two into one: the half rounds up", 2, 1, 1, 1, false, {kRed, kBlue}, {{128, 0, 128, 255}}},
    {"odd width: three into two, a pixel split between them",
     3,
     1,
     2,
     1,
     false,
     {kA, kB, kC},
     {{30, 20, 33, 255}, {150, 60, 87, 255}}},
    {"odd height: three into two", 1, 3, 1, 2, false, {kA, kB, kC}, {{30, 20, 33, 255}, {150, 60, 87, 255}}},
    {"a transparent pixel lends no colour, only its alpha", 2, 1, 1, 1, false, {kRed, kClearGreen}, {{255, 0, 0, 128}}},
    {"all transparent stays all clear",
     2,
     2,
     1,
     1,
     false,
     {kClearGreen, kClearGreen, kClearGreen, kClearGreen},
     {kNone}},
    {"a square of four into one", 2, 2, 1, 1, false, {kRed, kBlue, kBlue, kRed}, {{128, 0, 128, 255}}},
    {"known opaque: the same average, full alpha", 2, 1, 1, 1, true, {kRed, kBlue}, {{128, 0, 128, 255}}},
    {"five by one into two: two and a half each",
     5,
     1,
     2,
     1,
     false,
     {{0, 0, 0, 255}, {100, 0, 0, 255}, {200, 0, 0, 255}, {50, 0, 0, 255}, {250, 0, 0, 255}},
     {{80, 0, 0, 255}, {160, 0, 0, 255}}},
    {"a source cut short: the rows it never gave stay clear",
     1,
     4,
     1,
     2,
     false,
     {kRed, kRed, kBlue, kBlue},
     {kRed, kNone},
     2},
};

Rgba at(const SDL_Surface* s, int x, int y, bool bgra) {
  const auto* p = static_cast<const unsigned char*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
  return bgra ? Rgba{p[2], p[1], p[0], p[3]} : Rgba{p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(RowScaler, EachNewPixelIsTheAlphaWeightedAverageOfTheAreaItCovers) {
  for (const Case& c : kCases)
    for (bool bgra : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (bgra ? " (BGRA)" : ""));
      ASSERT_EQ(c.source.size(), size_t(c.sw) * size_t(c.sh));
      ASSERT_EQ(c.want.size(), size_t(c.w) * size_t(c.h));
      eng::RowScaler scaler(c.sw, c.sh, c.w, c.h, c.opaque, bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32,
                            bgra);
      ASSERT_TRUE(scaler.ok());
      const int rows = c.rowsGiven < 0 ? c.sh : c.rowsGiven;
      std::vector<unsigned char> row(size_t(c.sw) * 4);
      for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < c.sw; ++x) {
          const Rgba& p = c.source[size_t(y) * size_t(c.sw) + size_t(x)];
          row[size_t(x) * 4 + 0] = (unsigned char)p.r, row[size_t(x) * 4 + 1] = (unsigned char)p.g;
          row[size_t(x) * 4 + 2] = (unsigned char)p.b, row[size_t(x) * 4 + 3] = (unsigned char)p.a;
        }
        scaler.row(y, row.data());
      }
      SDL_Surface* out = scaler.take();
      ASSERT_NE(out, nullptr);
      EXPECT_EQ(out->w, c.w);
      EXPECT_EQ(out->h, c.h);
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
          EXPECT_EQ(at(out, x, y, bgra), c.want[size_t(y) * size_t(c.w) + size_t(x)]) << "at " << x << ", " << y;
      SDL_FreeSurface(out);
    }
}

TEST(RowScaler, WritesTheTwoByteOrdersOfFourBytePixelsOnly) {
  struct {
    Uint32 format;
    int order;
  } cases[] = {
    {SDL_PIXELFORMAT_RGBA32, 0},
    {SDL_PIXELFORMAT_BGRA32, 1},
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    {SDL_PIXELFORMAT_XRGB8888, 1},
#endif
    {SDL_PIXELFORMAT_RGB565, -1},
    {SDL_PIXELFORMAT_RGB24, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetPixelFormatName(c.format));
    EXPECT_EQ(eng::scalerByteOrder(c.format), c.order);
  }
}
