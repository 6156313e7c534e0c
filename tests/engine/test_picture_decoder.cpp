// The picture decoder on real PNG files written here: a picture's own pixel
// density read from its header chunks (and the world size that follows),
// the row-by-row scale-down checked against a plain area average of the
// whole picture, for plain and interlaced files, and decodes from a
// picture's smaller copies.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/sprite.h"
#include "png_chunks.h"

namespace fs = std::filesystem;

namespace {

fs::path freshDir() {
  static int n = 0;
  fs::path d = fs::temp_directory_path() / ("kidsort_decoder_" + std::to_string(getpid()) + "_" + std::to_string(n++));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

struct Rgba {
  int r, g, b, a;
};

// A test picture with colour and alpha changing across and down, so that
// every output pixel of a scale-down has a different expected value.
Rgba pattern(int x, int y) {
  return {(x * 37 + y * 11) % 256, (x * 5 + y * 23) % 256, (x * y) % 256, 40 + (x * 13 + y * 7) % 216};
}

// Writes `w` x `h` pixels of `colour` (the pattern above unless said) as an
// 8-bit RGBA PNG through libpng, interlaced or not (RGB without alpha when
// `opaque`).
void writePng(const fs::path& file, int w, int h, bool interlaced,
              const std::function<Rgba(int, int)>& colour = pattern, bool opaque = false) {
  FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 4);
  std::vector<png_bytep> rows;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgba c = colour(x, y);
      unsigned char* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
      p[0] = (unsigned char)c.r, p[1] = (unsigned char)c.g, p[2] = (unsigned char)c.b, p[3] = (unsigned char)c.a;
    }
    rows.push_back(&pixels[size_t(y) * size_t(w) * 4]);
  }
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, opaque ? PNG_TRANSFORM_STRIP_FILLER_AFTER : PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

using png_chunks::be32;
using png_chunks::crcOf;

using png_chunks::addChunk;

// The area average of the source pixels under output pixel (ox, oy) of a
// w x h scale-down, weighted by alpha, in doubles over the whole picture.
Rgba expected(int sw, int sh, int w, int h, int ox, int oy) {
  const double fx = double(sw) / w, fy = double(sh) / h;
  double r = 0, g = 0, b = 0, a = 0;
  for (int y = int(std::floor(oy * fy)); y < sh && y < (oy + 1) * fy; ++y)
    for (int x = int(std::floor(ox * fx)); x < sw && x < (ox + 1) * fx; ++x) {
      const double cover = (std::min(double(x + 1), (ox + 1) * fx) - std::max(double(x), ox * fx)) *
                           (std::min(double(y + 1), (oy + 1) * fy) - std::max(double(y), oy * fy));
      const Rgba c = pattern(x, y);
      const double wa = c.a * cover;
      r += c.r * wa, g += c.g * wa, b += c.b * wa, a += wa;
    }
  return {int(std::lround(r / a)), int(std::lround(g / a)), int(std::lround(b / a)), int(std::lround(a / (fx * fy)))};
}

Rgba pixelAt(const eng::Pixels& p, int x, int y) {
  auto* s = static_cast<SDL_Surface*>(p.surface());
  const auto* px = static_cast<const unsigned char*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
  return {px[0], px[1], px[2], px[3]};
}

bool operator==(const Rgba& a, const Rgba& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
std::ostream& operator<<(std::ostream& o, const Rgba& c) {
  return o << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// A picture of 400 x 300 pixels at 200 to a world unit (2 x 1.5 units),
// red, with copies at 1/2 (green) and 1/4 (blue): the colour of a decode
// says which file it read.
struct Family {
  static constexpr uint32_t kNumber = 0x5eed1e55u;
  fs::path dir = freshDir();
  eng::AssetFile full{dir, "p.png"};

  explicit Family(bool listed = true) {
    solid(dir / "p.png", 400, 300, kRed, 200);
    if (listed) addChunk(dir / "p.png", eng::kCopiesChunk, png_chunks::copiesData(kNumber, {2, 4}));
    copy(2, 200, 150, kGreen);
    copy(4, 100, 75, kBlue);
  }
  ~Family() { fs::remove_all(dir); }
  fs::path copyPath(int d) const { return eng::copyFile(full, d).path(); }
  void copy(int d, int w, int h, Rgba c, uint32_t number = kNumber) const {
    solid(copyPath(d), w, h, c, 200 / d);
    addChunk(copyPath(d), eng::kCopyOfChunk, png_chunks::copiesData(number, {d}));
  }
  static void solid(const fs::path& file, int w, int h, Rgba c, uint32_t density) {
    writePng(file, w, h, false, [c](int, int) { return c; });
    addChunk(file, eng::kDensityChunk, be32(density));
  }
};

// Decodes as the drawing does: the size fitted first.
Rgba decodeAt(eng::Sprite& s, float w, float h, int& gotW, int& gotH) {
  int fw = 0, fh = 0;
  s.fitSize(w, h, fw, fh);
  if (!s.decodeNow(fw, fh)) return {};
  gotW = s.pixels().width();
  gotH = s.pixels().height();
  return pixelAt(s.pixels(), gotW / 2, gotH / 2);
}

}  // namespace

TEST(PictureDensity, TheHeaderGivesThePictureItsOwnDensity) {
  const fs::path d = freshDir();
  struct Case {
    const char* name;
    std::string chunk;  // the density chunk's data; empty: no chunk
    bool badCrc;
    float pixelsPerUnit;  // 0: refused
  } cases[] = {
      {"none: the default", "", false, 100.0f}, {"twice as fine", be32(200), false, 200.0f},
      {"coarse", be32(25), false, 25.0f},       {"zero", be32(0), false, 0},
      {"absurd", be32(1u << 30), false, 0},     {"short", std::string("\0\0\xc8", 3), false, 0},
      {"bad checksum", be32(200), true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = d / "p.png";
    writePng(file, 60, 40, false);
    if (!c.chunk.empty()) addChunk(file, eng::kDensityChunk, c.chunk, c.badCrc);
    const eng::PictureHeader h = eng::readPictureHeader(file);
    eng::LogCapture log;
    const auto sprite = eng::loadSpriteFile(file, "Some/p");
    if (c.pixelsPerUnit > 0) {
      EXPECT_EQ(h.error, "");
      EXPECT_EQ(h.width, 60);
      EXPECT_FLOAT_EQ(h.pixelsPerUnit, c.pixelsPerUnit);
      EXPECT_FLOAT_EQ(sprite->worldSize().x, 60 / c.pixelsPerUnit);
      EXPECT_FLOAT_EQ(sprite->worldSize().y, 40 / c.pixelsPerUnit);
      EXPECT_TRUE(log.lines().empty());
    } else {
      EXPECT_NE(h.error.find("damaged pixel density"), std::string::npos) << h.error;
      EXPECT_TRUE(sprite->empty());
      EXPECT_EQ(log.lines().size(), 1u);
    }
  }
  // Other chunks before the pixels are stepped over; the density still counts.
  const fs::path file = d / "p.png";
  writePng(file, 60, 40, false);
  addChunk(file, eng::kDensityChunk, be32(200));
  addChunk(file, "tEXt", std::string("Comment\0made here", 17));
  EXPECT_FLOAT_EQ(eng::readPictureHeader(file).pixelsPerUnit, 200.0f);
  // A fine picture decodes at the size it is shown at like any other.
  const auto sprite = eng::loadSpriteFile(file, "Some/p");
  ASSERT_TRUE(sprite->decodeNow(30, 20));
  EXPECT_EQ(sprite->pixels().width(), 30);
  fs::remove_all(d);
}

TEST(PictureDecode, RowsAreScaledDownAsTheyComeToTheAreaAverage) {
  const fs::path d = freshDir();
  const int sw = 37, sh = 23;
  for (bool interlaced : {false, true}) {
    const fs::path file = d / (interlaced ? "adam7.png" : "plain.png");
    writePng(file, sw, sh, interlaced);
    struct Size {
      int w, h;
    } sizes[] = {{5, 4}, {sw, sh}, {sw, 4}, {5, sh}, {1, 1}, {36, 22}, {100, 100}};
    for (const Size& s : sizes) {
      SCOPED_TRACE(std::string(interlaced ? "interlaced " : "plain ") + std::to_string(s.w) + " x " +
                   std::to_string(s.h));
      const eng::DecodeResult r = eng::decodePicture(file, s.w, s.h);
      ASSERT_TRUE(r.pixels) << r.error;
      const int w = std::min(s.w, sw), h = std::min(s.h, sh);  // never more than the picture has
      ASSERT_EQ(r.pixels.width(), w);
      ASSERT_EQ(r.pixels.height(), h);
      EXPECT_FALSE(r.opaque);
      int worst = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const Rgba got = pixelAt(r.pixels, x, y), want = expected(sw, sh, w, h, x, y);
          worst = std::max({worst, std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b),
                            std::abs(got.a - want.a)});
        }
      EXPECT_LE(worst, 1) << "off by rounding at most";
    }
  }
  fs::remove_all(d);
}

// Decodes come in the layout the pictures are drawn in (a window's own):
// the same colours whatever the byte order, scaled or not, with alpha or
// without.
TEST(PictureDecode, PixelsComeInTheLayoutAskedFor) {
  const fs::path d = freshDir();
  const Uint32 layouts[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ABGR8888,
                            SDL_PIXELFORMAT_RGB565};
  for (bool opaque : {false, true})
    for (int side : {20, 9}) {
      const fs::path file = d / "p.png";
      writePng(file, 20, 15, false, pattern, opaque);
      const eng::DecodeResult want = eng::decodePicture(file, side, side);
      ASSERT_TRUE(want.pixels) << want.error;
      EXPECT_EQ(want.opaque, opaque);
      for (Uint32 layout : layouts) {
        SCOPED_TRACE(std::string(SDL_GetPixelFormatName(layout)) + (opaque ? " opaque " : " ") + std::to_string(side));
        const eng::DecodeResult got = eng::decodePicture(file, side, side, layout, layout);
        ASSERT_TRUE(got.pixels) << got.error;
        auto* s = static_cast<SDL_Surface*>(got.pixels.surface());
        EXPECT_EQ(s->format->format, layout);
        const int tolerance = layout == SDL_PIXELFORMAT_RGB565 ? 8 : 0;
        int worst = 0;
        for (int y = 0; y < s->h; ++y)
          for (int x = 0; x < s->w; ++x) {
            Uint32 v = 0;
            std::memcpy(&v,
                        static_cast<const unsigned char*>(s->pixels) + size_t(y) * size_t(s->pitch) +
                            size_t(x) * s->format->BytesPerPixel,
                        s->format->BytesPerPixel);
            Uint8 r, g, b, a;
            SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
            const Rgba w = pixelAt(want.pixels, x, y);
            worst = std::max({worst, std::abs(r - w.r), std::abs(g - w.g), std::abs(b - w.b)});
          }
        EXPECT_LE(worst, tolerance);
      }
    }
  fs::remove_all(d);
}

TEST(PictureDecode, AFileCutShortInItsPixelsIsAnErrorNotACrash) {
  const fs::path d = freshDir();
  const fs::path file = d / "cut.png";
  writePng(file, 200, 150, false);
  const auto full = fs::file_size(file);
  fs::resize_file(file, full / 2);
  const eng::DecodeResult r = eng::decodePicture(file, 50, 40);
  EXPECT_FALSE(r.pixels);
  EXPECT_FALSE(r.error.empty());
  fs::remove_all(d);
}

TEST(PictureCopies, ADecodeReadsTheSmallestCopyThatHasThePixelsAsked) {
  struct Case {
    const char* name;
    float w, h;
    int wantW, wantH;
    Rgba from;
    bool listed = true;
  } cases[] = {
      {"the quarter copy at its size", 100, 75, 100, 75, kBlue},
      {"under the quarter copy", 60, 40, 60, 40, kBlue},
      {"a pixel over the quarter copy: taken at its size", 101, 76, 100, 75, kBlue},
      {"a pixel under the half copy: taken at its size", 199, 149, 200, 150, kGreen},
      {"over the quarter copy", 110, 80, 110, 80, kGreen},
      {"the half copy", 200, 150, 200, 150, kGreen},
      {"over the half copy", 260, 190, 260, 190, kRed},
      {"over the half copy one way only", 250, 100, 250, 100, kRed},
      {"the full picture", 400, 300, 400, 300, kRed},
      {"above the full picture", 1000, 900, 400, 300, kRed},
      {"copies beside a picture that lists none", 100, 75, 100, 75, kRed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Family f(c.listed);
    eng::LogCapture log;
    eng::Scene scene;
    auto* r = scene.createObject("o")->addComponent<eng::SpriteRenderer>();
    r->sprite = eng::loadSpriteFile(f.full, "Some/p");
    int w = 0, h = 0;
    EXPECT_EQ(decodeAt(*r->sprite, c.w, c.h, w, h), c.from);
    EXPECT_EQ(w, c.wantW);
    EXPECT_EQ(h, c.wantH);
    // Whatever file was read, the picture is the full one in the world.
    EXPECT_EQ(r->sprite->width(), 400);
    EXPECT_FLOAT_EQ(r->sprite->worldSize().x, 2.0f);
    EXPECT_FLOAT_EQ(r->sprite->worldSize().y, 1.5f);
    EXPECT_NEAR(r->bounds().extents.x, 1.0f, 1e-5);
    EXPECT_NEAR(r->bounds().extents.y, 0.75f, 1e-5);
    EXPECT_TRUE(log.lines().empty());
  }
}

// A copy that cannot stand in for its picture costs one line, once; that
// decode and every later one read the full picture, on this thread or on
// the worker.
TEST(PictureCopies, AMissingOrDamagedCopyIsOneLineAndTheFullPictureServes) {
  struct Case {
    const char* name;
    std::function<void(const Family&)> spoil;
  } cases[] = {
      {"missing", [](const Family& f) { fs::remove(f.copyPath(4)); }},
      {"cut short in its pixels",
       [](const Family& f) {
         std::ifstream in(f.copyPath(4), std::ios::binary);
         const std::string bytes((std::istreambuf_iterator<char>(in)), {});
         fs::resize_file(f.copyPath(4), bytes.find("IDAT") + 12);
       }},
      {"not a PNG", [](const Family& f) { std::ofstream(f.copyPath(4)) << "not a picture"; }},
      {"another picture's copy", [](const Family& f) { f.copy(4, 100, 75, kBlue, 0xbadu); }},
      {"the wrong size", [](const Family& f) { f.copy(4, 90, 70, kBlue); }},
      {"the wrong density",
       [](const Family& f) {
         Family::solid(f.copyPath(4), 100, 75, kBlue, 60);
         addChunk(f.copyPath(4), eng::kCopyOfChunk, png_chunks::copiesData(Family::kNumber, {4}));
       }},
      {"a damaged list of copies",
       [](const Family& f) {
         Family::solid(f.dir / "p.png", 400, 300, kRed, 200);
         addChunk(f.dir / "p.png", eng::kCopiesChunk, png_chunks::copiesData(Family::kNumber, {2, 4}), true);
       }},
  };
  for (const Case& c : cases)
    for (bool worker : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (worker ? " (worker)" : ""));
      Family f;
      c.spoil(f);
      eng::LogCapture log;
      auto s = eng::loadSpriteFile(f.full, "Some/p");
      ASSERT_FALSE(s->empty());
      if (worker) {
        auto queue = std::make_shared<eng::DecodeQueue>();
        s->requestDecode(queue, 100, 75);
        for (int i = 0; i < 10000 && !s->pixels(); ++i) {
          s->pollDecode();
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(s->pixels());
        EXPECT_EQ(pixelAt(s->pixels(), 50, 37), kRed);
        EXPECT_EQ(s->pixels().width(), 100);
      } else {
        int w = 0, h = 0;
        EXPECT_EQ(decodeAt(*s, 100, 75, w, h), kRed);
        EXPECT_EQ(w, 100);
      }
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_NE(log.lines()[0].find("Some/p"), std::string::npos) << log.lines()[0];
      EXPECT_NE(log.lines()[0].find("copies"), std::string::npos) << log.lines()[0];
      s->release();
      int w = 0, h = 0;
      EXPECT_EQ(decodeAt(*s, 200, 150, w, h), kRed);  // the good half copy is not tried either
      EXPECT_FALSE(s->broken());
      EXPECT_EQ(log.lines().size(), 1u);
    }
}

// Finished decodes hold their pixels until their textures are made. While
// those hold too much (each of these pictures is 27 MB decoded), the worker
// begins no other decode, and goes on once one is taken.
TEST(DecodeQueueHeld, TheWorkerWaitsWhileFinishedDecodesHoldTooManyPixels) {
  const fs::path d = freshDir();
  std::vector<std::shared_ptr<eng::Sprite>> big;
  for (int i = 0; i < 2; ++i) {
    const fs::path file = d / ("big" + std::to_string(i) + ".png");
    writePng(
        file, 2600, 2600, false,
        [](int, int) {
          return Rgba{200, 40, 40, 255};
        },
        true);
    big.push_back(eng::loadSpriteFile(file, "Big/" + std::to_string(i)));
  }
  auto queue = std::make_shared<eng::DecodeQueue>();
  for (auto& s : big) s->requestDecode(queue, 2600, 2600);
  auto waitReady = [](const eng::Sprite& s) {
    for (int i = 0; i < 20000 && !s.decodeReady(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return s.decodeReady();
  };
  ASSERT_TRUE(waitReady(*big[0]));
  // The second is not begun however long it waits (here a fifth of a second).
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(queue->pending(), 1u);
  EXPECT_FALSE(big[1]->decodeReady());
  ASSERT_TRUE(big[0]->pollDecode());
  EXPECT_TRUE(waitReady(*big[1]));
  ASSERT_TRUE(big[1]->pollDecode());
  EXPECT_EQ(big[1]->pixels().width(), 2600);
}

// The window icon goes through the picture reader: its bounds refuse a
// small file that claims a huge picture before any pixel is decoded, and a
// big one is scaled down to what the window system takes.
TEST(WindowIcon, ReadThroughThePictureBoundsAndScaledToFit) {
  const fs::path d = freshDir();
  struct Case {
    const char* name;
    int w, h;          // written; 0: the file is made by hand below
    int iconW, iconH;  // 0: refused
  } cases[] = {
      {"small, as it is", 128, 128, 128, 128},
      {"big, scaled down", 2048, 2048, eng::kMaxWindowIconSide, eng::kMaxWindowIconSide},
      {"wide, keeping its shape", 600, 200, eng::kMaxWindowIconSide, 85},
      {"a header claiming 20000 x 20000", 0, 0, 0, 0},
  };
  using png_chunks::be32;
  using png_chunks::crcOf;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = d / "icon.png";
    if (c.w > 0) {
      writePng(file, c.w, c.h, false, [](int x, int y) { return Rgba{x % 256, y % 256, 90, 255}; });
    } else {
      // 57 bytes: a header for 20000 x 20000, one empty data chunk, the end.
      const std::string ihdr = "IHDR" + be32(20000) + be32(20000) + std::string("\x08\x06\0\0\0", 5);
      std::string bytes = "\x89PNG\r\n\x1a\n" + be32(13) + ihdr + be32(crcOf(ihdr));
      bytes += be32(0) + "IDAT" + be32(crcOf("IDAT")) + be32(0) + "IEND" + be32(crcOf("IEND"));
      std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string why;
    const eng::WindowIcon icon = eng::readWindowIcon(file, &why);
    EXPECT_EQ(icon.width, c.iconW);
    EXPECT_EQ(icon.height, c.iconH);
    EXPECT_EQ(icon.rgba.size(), size_t(c.iconW) * size_t(c.iconH) * 4);
    if (c.iconW == 0) {
      EXPECT_TRUE(icon.empty());
      EXPECT_NE(why, "");
    } else if (c.w == c.iconW) {
      // Not scaled: the very pixels, row after row.
      const size_t at = (size_t(7) * size_t(c.w) + 5) * 4;
      EXPECT_EQ(int(icon.rgba[at]), 5);
      EXPECT_EQ(int(icon.rgba[at + 1]), 7);
      EXPECT_EQ(int(icon.rgba[at + 3]), 255);
    }
  }
  std::string why;
  EXPECT_TRUE(eng::readWindowIcon(d / "missing.png", &why).empty());
  EXPECT_NE(why, "");
  fs::remove_all(d);
}
