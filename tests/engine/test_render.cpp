// Headless frames of small scenes built in code, checked pixel by pixel.
// On the default 1024 x 768 target the camera shows 50 pixels per world unit
// with the world origin at pixel (512, 384); the UI canvas is drawn at half
// its reference size.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unistd.h>

#include "engine/platform/camera.h"
#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/particles.h"
#include "engine/core/registry.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/null/null_backend.h"
#include "engine/render/sdl/sdl_backend.h"
#include "engine/resources/resources.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "core_support.h"
#include "png_chunks.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

struct Rgba {
  int r, g, b, a;
};

std::string text(const Rgba& c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Colours match within a few steps of rounding (alpha of the frame is not compared).
::testing::AssertionResult ColourNear(const char* actualExpr, const char*, const Rgba& a, const Rgba& b) {
  const int tol = 6;
  if (std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actualExpr << " is " << text(a) << ", expected " << text(b);
}

const Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};

fs::path freshDir(const char* what) {
  static std::atomic<int> n{0};
  fs::path d = fs::temp_directory_path() /
               ("kidsort_" + std::string(what) + "_" + std::to_string(getpid()) + "_" + std::to_string(n++));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Writes a PNG whose pixels come from `px`.
void writePng(const fs::path& file, int w, int h, const std::function<Rgba(int, int)>& px) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba c = px(x, y);
      static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
          SDL_MapRGBA(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), Uint8(c.a));
    }
  ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

class Picture {
 public:
  explicit Picture(const fs::path& file) {
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (raw) s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    if (raw) SDL_FreeSurface(raw);
  }
  ~Picture() {
    if (s_) SDL_FreeSurface(s_);
  }
  bool ok() const { return s_ != nullptr; }
  int width() const { return s_->w; }
  int height() const { return s_->h; }
  Rgba at(int x, int y) const {
    Uint8 r, g, b, a;
    SDL_GetRGBA(static_cast<Uint32*>(s_->pixels)[y * (s_->pitch / 4) + x], s_->format, &r, &g, &b, &a);
    return {r, g, b, a};
  }

 private:
  SDL_Surface* s_ = nullptr;
};

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = freshDir("render");
    solid("red", 100, 100, kRed);
    solid("green", 100, 100, kGreen);
    solid("blue", 100, 100, kBlue);
    solid("white", 100, 100, kWhite);
    solid("bar", 200, 50, kWhite);  // 2 x 0.5 world units
    writePng(dir_ / "halves.png", 100, 100, [](int x, int) { return x < 50 ? kRed : kBlue; });
    start(1024, 768);
  }
  void TearDown() override {
    engine_.reset();
    fs::remove_all(dir_);
  }
  void start(int w, int h, bool drawPixels = true, bool windowed = false, bool fullscreen = false) {
    engine_.reset();
    EngineConfig cfg = coretest::testConfig();
    cfg.headless = !windowed;
    cfg.mute = true;
    cfg.fullscreen = fullscreen;
    cfg.windowSizeGiven = windowed;
    cfg.render = true;
    cfg.drawPixels = drawPixels;
    cfg.screenWidth = w;
    cfg.screenHeight = h;
    cfg.assetDir = dir_;
    engine_ = std::make_unique<Engine>(cfg);
    scene_ = &engine_->newEmptyScene(90);
    scene_->setBackground(Color{0, 0, 0, 1});
  }
  void solid(const std::string& name, int w, int h, Rgba c) {
    writePng(dir_ / (name + ".png"), w, h, [c](int, int) { return c; });
  }
  std::shared_ptr<Sprite> pic(const std::string& name) { return loadSpriteFile(dir_ / (name + ".png"), name); }
  SpriteRenderer* sprite(const std::string& name, Vec3 pos, int order = 0, Object* parent = nullptr) {
    Object* o = scene_->createObject(name, parent);
    o->setPosition(pos);
    auto* r = o->addComponent<SpriteRenderer>();
    r->sprite = pic(name);
    r->sortingOrder = order;
    return r;
  }
  Object* uiObject(const std::string& name, Vec2 size, Vec2 at = {0, 0}) {
    Object* o = scene_->createObject(name);
    auto* r = o->addComponent<UIRect>();
    r->sizeDelta = size;
    r->anchoredPosition = at;
    return o;
  }
  // Renders one frame and reads it back through the screenshot path.
  std::unique_ptr<Picture> frame() {
    engine_->step();
    fs::path out = dir_ / "frame.png";
    EXPECT_TRUE(engine_->screenshot(out));
    auto p = std::make_unique<Picture>(out);
    EXPECT_TRUE(p->ok());
    return p;
  }

  fs::path dir_;
  std::unique_ptr<Engine> engine_;
  Scene* scene_ = nullptr;
};

TEST_F(RenderTest, BackgroundFillsAnEmptyFrameOfTheChosenSize) {
  scene_->setBackground(Color{0.2f, 0.4f, 0.6f, 1});
  auto p = frame();
  ASSERT_EQ(p->width(), 1024);
  ASSERT_EQ(p->height(), 768);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(0, 0), (Rgba{51, 102, 153, 255}));
  EXPECT_PRED_FORMAT2(ColourNear, p->at(1023, 767), (Rgba{51, 102, 153, 255}));
}

TEST_F(RenderTest, SpriteCoversItsWorldSizeAroundItsPosition) {
  sprite("red", {2, 1, 0});  // 1 x 1 world unit = 50 x 50 px centred at (612, 334)
  auto p = frame();
  EXPECT_PRED_FORMAT2(ColourNear, p->at(612, 334), kRed);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(590, 312), kRed);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(634, 356), kRed);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(580, 334), kBlack);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(612, 300), kBlack);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512, 384), kBlack);
}

TEST_F(RenderTest, DrawOrderIsSortingOrderThenDepthThenHierarchy) {
  // Left pair: the higher sorting order wins although it comes first and is farther.
  sprite("red", {-4, 0, 5}, 2);
  sprite("green", {-4, 0, 0}, 1);
  // Middle pair, same order: the nearer one (smaller z) is drawn last.
  sprite("green", {0, 0, 0});
  sprite("blue", {0, 0, 3});
  // Right pair, same order and depth: the later in the hierarchy is on top.
  sprite("red", {4, 0, 0});
  sprite("blue", {4, 0, 0});
  auto p = frame();
  EXPECT_PRED_FORMAT2(ColourNear, p->at(312, 384), kRed);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512, 384), kGreen);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(712, 384), kBlue);
}

TEST_F(RenderTest, ChildrenComeAfterTheirParentInHierarchyOrder) {
  SpriteRenderer* parent = sprite("red", {0, 0, 0});
  sprite("green", {0, 0, 0}, 0, &parent->object());
  sprite("blue", {0, 0, 0});  // a later root: drawn after the child
  auto p = frame();
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512, 384), kBlue);
}

TEST_F(RenderTest, ColourTintAndAlphaBlend) {
  sprite("white", {-2, 0, 0})->color = Color{1, 0, 0, 1};
  sprite("white", {2, 0, 0})->color = Color{1, 1, 1, 0.5f};
  sprite("white", {0, 3, 0})->color = Color{1, 1, 1, 0};
  auto p = frame();
  EXPECT_PRED_FORMAT2(ColourNear, p->at(412, 384), kRed);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(612, 384), (Rgba{128, 128, 128, 255}));
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512, 234), kBlack);
}

TEST_F(RenderTest, ScaleRotationAndFlip) {
  SpriteRenderer* big = sprite("red", {-6, 0, 0});
  big->object().setLocalScale({2, 3, 1});          // 100 x 150 px
  SpriteRenderer* bar = sprite("bar", {0, 0, 0});  // 100 x 25 px, turned upright
  bar->object().setEulerAngles({0, 0, 90});
  SpriteRenderer* mirrored = sprite("halves", {6, 0, 0});
  mirrored->object().setLocalScale({-1, 1, 1});
  auto p = frame();
  EXPECT_PRED_FORMAT2(ColourNear, p->at(212 - 45, 384 + 70), kRed);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(212 + 45, 384 - 70), kRed);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512, 384 - 40), kWhite);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512, 384 + 40), kWhite);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512 + 40, 384), kBlack);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(812 - 15, 384), kBlue);  // the right half now shows on the left
  EXPECT_PRED_FORMAT2(ColourNear, p->at(812 + 15, 384), kRed);
}

TEST_F(RenderTest, HiddenThingsAreNotDrawn) {
  sprite("red", {-4, 0, 0})->setEnabled(false);
  sprite("red", {0, 0, 0})->object().setActive(false);
  SpriteRenderer* parent = sprite("red", {4, 0, 0});
  sprite("green", {4, 3, 0}, 0, &parent->object());
  parent->object().setActive(false);
  Object* empty = scene_->createObject("empty");
  empty->addComponent<SpriteRenderer>()->sprite = emptySprite("nothing");
  empty->addComponent<SpriteRenderer>();  // no sprite at all
  auto p = frame();
  for (int x : {312, 512, 712}) EXPECT_PRED_FORMAT2(ColourNear, p->at(x, 384), kBlack) << x;
  EXPECT_PRED_FORMAT2(ColourNear, p->at(712, 234), kBlack);
}

TEST_F(RenderTest, UiIsDrawnAboveTheWorldInItsOwnOrder) {
  sprite("red", {0, 0, 0}, 1000);
  Object* a = uiObject("a", {200, 200});  // 100 x 100 px at the centre
  auto* ia = a->addComponent<Image>();
  ia->color = Color{0, 1, 0, 1};
  ia->order = 2;
  Object* b = uiObject("b", {200, 200}, {100, 0});  // 50 px to the right
  auto* ib = b->addComponent<Image>();
  ib->color = Color{0, 0, 1, 1};
  ib->order = 1;  // later in the hierarchy but under `a`
  auto p = frame();
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512, 384), kGreen);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(590, 384), kBlue);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512, 420), kGreen);
}

TEST_F(RenderTest, ImageSpriteIsStretchedOverItsRect) {
  Object* o = uiObject("img", {400, 100});  // 200 x 50 px
  o->addComponent<Image>()->sprite = pic("halves");
  auto p = frame();
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512 - 90, 384), kRed);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512 + 90, 384), kBlue);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512 - 90, 384 + 30), kBlack);
}

struct FillCase {
  const char* name;
  Image::Fill method;
  float amount;
  bool sprite;
  std::vector<std::pair<SDL_Point, bool>> points;  // screen point, drawn?
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillTest : public RenderTest, public ::testing::WithParamInterface<FillCase> {};

// The image is 400 x 400 reference pixels: 200 x 200 px from (412, 284) to (612, 484).
TEST_P(FillTest, DrawsTheFilledPartOnly) {
  const FillCase& c = GetParam();
  Object* o = uiObject("fill", {400, 400});
  auto* img = o->addComponent<Image>();
  if (c.sprite) img->sprite = pic("white");
  img->color = Color{1, 1, 1, 1};
  img->fillMethod = c.method;
  img->fillAmount = c.amount;
  auto p = frame();
  for (const auto& [pt, drawn] : c.points)
    EXPECT_PRED_FORMAT2(ColourNear, p->at(pt.x, pt.y), drawn ? kWhite : kBlack) << "at " << pt.x << "," << pt.y;
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(
        FillCase{"HorizontalHalf",
                 Image::Fill::Horizontal,
                 0.5f,
                 true,
                 {{{420, 384}, true}, {{505, 300}, true}, {{520, 384}, false}, {{600, 470}, false}}},
        FillCase{
            "HorizontalHalfPlain", Image::Fill::Horizontal, 0.5f, false, {{{420, 384}, true}, {{520, 384}, false}}},
        FillCase{"HorizontalEmpty", Image::Fill::Horizontal, 0.0f, true, {{{420, 384}, false}}},
        FillCase{"HorizontalOverfull", Image::Fill::Horizontal, 1.7f, true, {{{600, 384}, true}}},
        FillCase{"NoneIgnoresAmount", Image::Fill::None, 0.2f, true, {{{600, 470}, true}}},
        FillCase{"RadialQuarter",
                 Image::Fill::Radial,
                 0.25f,
                 true,
                 {{{560, 330}, true}, {{600, 290}, true}, {{460, 330}, false}, {{560, 440}, false}}},
        FillCase{"RadialThreeQuarters",
                 Image::Fill::Radial,
                 0.75f,
                 false,
                 {{{560, 330}, true}, {{560, 440}, true}, {{460, 440}, true}, {{460, 330}, false}}},
        FillCase{"RadialEighth",
                 Image::Fill::Radial,
                 0.125f,
                 true,
                 {{{540, 300}, true}, {{600, 360}, false}, {{480, 300}, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, StretchedImageCoversTheMarginsOfAWideScreen) {
  start(1600, 600);  // 8:3 — the reference canvas leaves margins left and right
  Object* o = scene_->createObject("fade");
  auto* r = o->addComponent<UIRect>();
  r->stretch = true;
  r->sizeDelta = {0, 0};
  o->addComponent<Image>()->color = Color{1, 1, 1, 1};
  auto p = frame();
  ASSERT_EQ(p->width(), 1600);
  for (SDL_Point pt : {SDL_Point{0, 0}, SDL_Point{1599, 599}, SDL_Point{800, 300}, SDL_Point{5, 595}})
    EXPECT_PRED_FORMAT2(ColourNear, p->at(pt.x, pt.y), kWhite) << pt.x << "," << pt.y;
}

// A fade: a one-colour picture stretched past every edge, half transparent,
// over what lies below; each part of the screen shows its own mix.
TEST_F(RenderTest, AFadeOverTheWholeScreenBlendsWhatLiesBelow) {
  sprite("red", {-2, 0, 0});
  sprite("halves", {2, 0, 0});
  Object* o = uiObject("fade", {4000, 3000});  // well past the screen
  auto* img = o->addComponent<Image>();
  img->sprite = pic("white");
  img->color = Color{0, 0, 1, 0.5f};  // blue at half
  auto p = frame();
  // Half of 255 blue over each colour below (alpha 128 of 255).
  EXPECT_PRED_FORMAT2(ColourNear, p->at(412, 384), (Rgba{127, 0, 128, 255}));     // over red
  EXPECT_PRED_FORMAT2(ColourNear, p->at(612 + 12, 384), (Rgba{0, 0, 255, 255}));  // over the blue half
  EXPECT_PRED_FORMAT2(ColourNear, p->at(5, 5), (Rgba{0, 0, 128, 255}));           // over the black background
  EXPECT_PRED_FORMAT2(ColourNear, p->at(1018, 762), (Rgba{0, 0, 128, 255}));
}

// A window drawn by software (SDL's dummy video driver here) blends tinted
// and see-through pictures itself; they come out as off-screen drawing does.
TEST_F(RenderTest, TintedPicturesInASoftwareWindow) {
  start(1024, 768, true, true);
  ASSERT_NE(engine_->platform(), nullptr);
  sprite("halves", {-2, 0, 0})->color = Color{1, 1, 1, 0.5f};
  sprite("halves", {2, 0, 0})->color = Color{0, 1, 1, 1};
  SpriteRenderer* big = sprite("halves", {0, 4, 0});
  big->object().setLocalScale({3, 2, 1});  // 150 x 100 px: a scaled copy
  big->color = Color{1, 1, 1, 0.5f};
  auto p = frame();
  ASSERT_EQ(p->width(), 1024);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(412 - 12, 384), (Rgba{128, 0, 0, 255}));
  EXPECT_PRED_FORMAT2(ColourNear, p->at(412 + 12, 384), (Rgba{0, 0, 128, 255}));
  EXPECT_PRED_FORMAT2(ColourNear, p->at(612 - 12, 384), kBlack);  // red tinted without red
  EXPECT_PRED_FORMAT2(ColourNear, p->at(612 + 12, 384), kBlue);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512 - 50, 184), (Rgba{128, 0, 0, 255}));
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512 + 50, 184), (Rgba{0, 0, 128, 255}));
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512 + 90, 184), kBlack);  // beside it
}

// A software window keeps only the shown part of a big picture that lies
// mostly outside it (a background made for every shape of screen); drawn
// where that part does not cover what shows, it is made again whole and
// still drawn right.
TEST_F(RenderTest, ABigPictureMostlyOutsideTheWindowKeepsTheShownPart) {
  start(1024, 768, true, true);
  ASSERT_NE(engine_->platform(), nullptr);
  // 2000 x 1600 pixels in four colours split at (900, 700); scaled 3 times
  // it covers 3000 x 2400 pixels around the window's centre, 1.5 to a
  // picture's pixel, so the split lies at (362, 234) in the window.
  writePng(dir_ / "wide.png", 2000, 1600,
           [](int x, int y) { return x < 900 ? (y < 700 ? kRed : kGreen) : (y < 700 ? kBlue : kWhite); });
  SpriteRenderer* r = sprite("wide", {0, 0, 0});
  r->object().setLocalScale({3, 3, 1});
  const long long whole = 2000LL * 1600;
  auto p = frame();
  const DrawCost& cost = engine_->renderer()->backend().lastCost();
  EXPECT_EQ(cost.texturesMade, 1);
  EXPECT_GT(cost.pixelsMade, 0);
  EXPECT_LT(cost.pixelsMade, whole / 4);  // about the window's 1024 x 768 over 1.5
  EXPECT_PRED_FORMAT2(ColourNear, p->at(5, 5), kRed);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(1018, 5), kBlue);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(5, 762), kGreen);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(1018, 762), kWhite);
  // The next frame draws it from the kept part.
  p = frame();
  EXPECT_EQ(engine_->renderer()->backend().lastCost().texturesMade, 0);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(350, 222), kRed);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(374, 246), kWhite);
  // Moved 6 world units (300 pixels) left and 4 up: the split now lies at
  // (62, 34), and the window shows pixels the kept part does not hold.
  r->object().setPosition({-6, 4, 0});
  p = frame();
  EXPECT_EQ(engine_->renderer()->backend().lastCost().pixelsMade, whole);
  for (auto [x, y, c] : {std::tuple{50, 22, kRed},
                         {74, 22, kBlue},
                         {50, 46, kGreen},
                         {74, 46, kWhite},
                         {1018, 762, kWhite},
                         {5, 5, kRed}})
    EXPECT_PRED_FORMAT2(ColourNear, p->at(x, y), c) << x << "," << y;
  // Kept whole from then on: moving it again makes nothing.
  r->object().setPosition({-5, 3, 0});
  p = frame();
  EXPECT_EQ(engine_->renderer()->backend().lastCost().texturesMade, 0);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(100, 72), kRed);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(124, 96), kWhite);
}

// A software window keeps a big texture given up (its picture released at a
// scene change) for the next picture of its size, and takes for one the
// texture of a big picture left undrawn for long; every picture is still
// drawn with its own pixels, and one whose texture was taken is decoded
// again when it is drawn again.
TEST_F(RenderTest, BigTexturesGivenUpServeTheNextPictureOfTheirSize) {
  start(1024, 768, true, true);
  ASSERT_NE(engine_->platform(), nullptr);
  // Pictures of 2000 x 1600 pixels in four colours split at (900, 700);
  // scaled 3 times around the window's centre, each keeps a part of the same
  // size (1.4 MB), and the window's corners show its four colours.
  using Corners = std::array<Rgba, 4>;
  auto write = [&](const char* name, Corners c) {
    writePng(dir_ / (std::string(name) + ".png"), 2000, 1600,
             [c](int x, int y) { return x < 900 ? (y < 700 ? c[0] : c[2]) : (y < 700 ? c[1] : c[3]); });
  };
  const Corners one{kRed, kBlue, kGreen, kWhite}, two{kWhite, kGreen, kBlue, kRed}, three{kGreen, kRed, kWhite, kBlue};
  write("one", one);
  write("two", two);
  write("three", three);
  auto expectCorners = [](const Picture& p, const Corners& c, const char* what) {
    EXPECT_PRED_FORMAT2(ColourNear, p.at(5, 5), c[0]) << what;
    EXPECT_PRED_FORMAT2(ColourNear, p.at(1018, 5), c[1]) << what;
    EXPECT_PRED_FORMAT2(ColourNear, p.at(5, 762), c[2]) << what;
    EXPECT_PRED_FORMAT2(ColourNear, p.at(1018, 762), c[3]) << what;
  };
  auto cost = [&] { return engine_->renderer()->backend().lastCost(); };
  // The last frame made one texture, `reused` of them in one already in memory.
  auto expectMade = [&](int reused, const char* what) {
    EXPECT_EQ(cost().texturesMade, 1) << what;
    EXPECT_EQ(cost().texturesReused, reused) << what;
  };
  auto scaled = [&](const char* name) {
    SpriteRenderer* r = sprite(name, {0, 0, 0});
    r->object().setLocalScale({3, 3, 1});
    return r;
  };
  SpriteRenderer* back = scaled("one");
  expectCorners(*frame(), one, "first");
  expectMade(0, "first");

  // A scene change released it; the next scene's picture takes its texture.
  // Drawn a hair bigger, its part is a few pixels smaller and grows to the
  // texture's size: the split lies where it should, at (361, 233).
  back->sprite->release();
  engine_->renderer()->dropReleasedTextures();
  back->sprite = pic("two");
  back->object().setLocalScale({3.02f, 3.02f, 1});
  auto p = frame();
  expectCorners(*p, two, "after the release");
  EXPECT_PRED_FORMAT2(ColourNear, p->at(361 - 3, 233 - 3), two[0]);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(361 + 3, 233 + 3), two[3]);
  expectMade(1, "after the release");

  // Frames that do not draw it, straight to the backend (the engine's
  // frames keep to 60 a second).
  auto frames = [&](int n) {
    const DrawList nothing;
    for (int i = 0; i < n; ++i) engine_->renderer()->backend().draw(nothing);
  };
  // Undrawn for a while, but not for long: its texture stays its own.
  back->setEnabled(false);
  frames(100);
  SpriteRenderer* front = scaled("three");
  expectCorners(*frame(), three, "beside a recent one");
  expectMade(0, "beside a recent one");
  EXPECT_GT(back->sprite->shownWidth, 0);

  // Undrawn for long (the background of the level before last) while
  // another was just drawn: the next picture of its size takes its texture.
  frames(700);
  frame();
  front->setEnabled(false);
  SpriteRenderer* top = scaled("one");
  expectCorners(*frame(), one, "over a long undrawn one");
  expectMade(1, "over a long undrawn one");
  EXPECT_EQ(back->sprite->shownWidth, 0);
  EXPECT_GT(front->sprite->shownWidth, 0);
  // Drawn again, the one whose texture was taken is decoded again.
  top->setEnabled(false);
  back->setEnabled(true);
  expectCorners(*frame(), two, "drawn again");
  EXPECT_EQ(cost().decodedHere, 1);
}

// Pixels of two frames that differ by more than rounding.
int differingPixels(const Picture& a, const Picture& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Rgba p = a.at(x, y), q = b.at(x, y);
      if (std::abs(p.r - q.r) > 6 || std::abs(p.g - q.g) > 6 || std::abs(p.b - q.b) > 6) ++n;
    }
  return n;
}

// A software window redraws only the regions that changed; each such frame
// must look exactly as the same frame drawn whole.
TEST_F(RenderTest, AWindowFrameDrawnInPartLooksAsDrawnWhole) {
  start(1024, 768, true, true);
  ASSERT_NE(engine_->platform(), nullptr);
  // A gradient drawn stretched over the whole window, and pictures over it.
  writePng(dir_ / "ground.png", 256, 192, [](int x, int y) { return Rgba{x, y, (x + y) / 2, 255}; });
  SpriteRenderer* ground = sprite("ground", {0, 0, 0}, -1);
  ground->object().setLocalScale({8, 8, 1});  // 2048 x 1536 pixels, past every edge
  SpriteRenderer* a = sprite("halves", {-3, 1, 0});
  SpriteRenderer* b = sprite("red", {2, -1, 0});
  SpriteRenderer* c = sprite("blue", {4, 3, 0});
  SpriteRenderer* d = sprite("green", {-5, -3, 0});
  c->color = Color{1, 1, 1, 0.6f};
  Object* ui = uiObject("dial", {200, 200}, {-600, 400});
  auto* dial = ui->addComponent<Image>();
  dial->sprite = pic("white");
  dial->fillMethod = Image::Fill::Radial;
  dial->fillAmount = 0.3f;
  frame();
  frame();  // the window's first events (shown, exposed) make it show whole once more
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"moved",
       [&] {
         a->object().setPosition({-2.5f, 1.2f, 0});
       }},
      {"turned",
       [&] {
         b->object().setEulerAngles({0, 0, 20});
       }},
      {"faded",
       [&] {
         c->color = Color{1, 1, 1, 0.3f};
       }},
      {"hidden", [&] { d->setEnabled(false); }},
      {"moved over another",
       [&] {
         a->object().setPosition({1.6f, -0.8f, 0});
       }},
      {"tinted",
       [&] {
         b->color = Color{0, 1, 1, 1};
       }},
      {"filled further", [&] { dial->fillAmount = 0.7f; }},
      {"nothing", [] {}},
  };
  for (const Step& step : steps) {
    step.change();
    auto part = frame();
    const DrawCost& cost = engine_->renderer()->backend().lastCost();
    EXPECT_LT(cost.pixelsShown, 1024LL * 768 / 2) << step.what;
    engine_->renderer()->showWholeNextFrame();
    auto whole = frame();
    EXPECT_EQ(engine_->renderer()->backend().lastCost().pixelsShown, 1024LL * 768) << step.what;
    EXPECT_EQ(differingPixels(*part, *whole), 0) << step.what;
  }
}

TEST_F(RenderTest, TextDrawsInsideItsRect) {
  Object* o = uiObject("label", {800, 200});  // 400 x 100 px at the centre
  auto* t = o->addComponent<Text>();
  t->text = "Hold";
  t->fontSize = 120;
  t->color = Color{1, 1, 1, 1};
  auto p = frame();
  int inside = 0, outside = 0;
  for (int y = 0; y < 768; y += 2)
    for (int x = 0; x < 1024; x += 2) {
      bool lit = p->at(x, y).r > 128;
      bool in = x >= 312 && x < 712 && y >= 334 && y < 434;
      (in ? inside : outside) += lit ? 1 : 0;
    }
  EXPECT_GT(inside, 50);
  EXPECT_EQ(outside, 0);
}

// A text of millions of characters (a damaged scene) is drawn only as far
// as its bound, with one line: the font library would lay it all out on its
// stack and end the program.
TEST_F(RenderTest, AVeryLongTextIsDrawnOnlyAsFarAsItsBound) {
  Object* o = uiObject("label", {800, 200});
  auto* t = o->addComponent<Text>();
  t->text = std::string(8400000, 'a');
  t->text[Text::kMaxTextBytes - 1] = '\xc4';  // a two-byte letter across the bound
  t->text[Text::kMaxTextBytes] = '\x9f';
  t->color = Color{1, 1, 1, 1};
  LogCapture log;
  auto p = frame();
  ASSERT_NE(p, nullptr);
  frame();
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "UI: the text of label is 8400000 bytes long; only its first 4095 are drawn");
  EXPECT_EQ(t->shownText().size(), Text::kMaxTextBytes - 1);
  EXPECT_EQ(t->text.size(), 8400000u) << "the text itself is left as it is";
}

TEST_F(RenderTest, ParticlesDrawAsTintedDiscsOrTheirSprite) {
  // One still particle per emitter, 1 x 1 world unit: a plain one (a disc,
  // tinted green) on the left, one with the two-coloured picture (its red
  // left half and blue right half, tinted white) on the right.
  auto emitterAt = [&](const char* name, Vec3 pos, Color tint, std::shared_ptr<Sprite> sprite) {
    Object* o = scene_->createObject(name);
    o->setPosition(pos);
    auto* e = o->addComponent<ParticleEmitter>();
    e->playOnAwake = false;
    e->speed = 0;
    e->gravity = 0;
    e->burstCount = 1;
    e->startSize = e->endSize = 1.0f;
    e->startColor = e->endColor = tint;
    e->sprite = std::move(sprite);
    e->emit();
    return e;
  };
  ParticleEmitter* disc = emitterAt("disc", {-4, 0, 0}, Color{0, 1, 0, 1}, nullptr);
  ParticleEmitter* pictured = emitterAt("pictured", {4, 0, 0}, Color{1, 1, 1, 1}, pic("halves"));
  ASSERT_FALSE(disc->particles().empty());
  ASSERT_FALSE(pictured->particles().empty());
  auto p = frame();
  auto at = [&](const ParticleEmitter* e, float dx) {
    Vec3 s = engine_->camera().worldToScreen(Vec3(e->particles().front().pos + Vec2(dx, 0), 0));
    return p->at(int(s.x), int(s.y));
  };
  EXPECT_PRED_FORMAT2(ColourNear, at(disc, 0), kGreen);
  EXPECT_PRED_FORMAT2(ColourNear, at(pictured, -0.25f), kRed);  // the picture's left half
  EXPECT_PRED_FORMAT2(ColourNear, at(pictured, 0.25f), kBlue);  // and its right half
}

TEST_F(RenderTest, ScreenshotToAnUnwritablePlaceFailsWithOneLine) {
  engine_->step();
  LogCapture cap;
  ASSERT_NE(engine_->renderer(), nullptr);
  EXPECT_FALSE(engine_->renderer()->savePng(dir_ / "no" / "such" / "dir" / "x.png"));
  EXPECT_EQ(cap.lines().size(), 1u);
  EXPECT_TRUE(cap.containsSubstring("x.png"));
}

// Headless logic runs hand each frame's list to the null backend: the list
// holds what would be drawn, in drawing order, culled to the screen, and no
// picture is decoded for it.
TEST_F(RenderTest, TheNullBackendGetsTheOrderedCulledListAndDecodesNothing) {
  // An opaque picture: RGB without alpha, so its header says so.
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir_ / "wall.png").string().c_str()), 0);
    SDL_FreeSurface(s);
  }
  start(1024, 768, false);
  SpriteRenderer* under = sprite("red", {0, 0, 0}, -5);  // hidden by the wall
  SpriteRenderer* wall = sprite("wall", {0, 0, 0}, 0);
  wall->object().setLocalScale({30, 30, 1});            // covers the whole screen
  SpriteRenderer* far = sprite("green", {0, 0, 5}, 2);  // farther: drawn first among order 2
  SpriteRenderer* near = sprite("blue", {1, 0, 0}, 2);
  SpriteRenderer* off = sprite("white", {40, 0, 0}, 3);  // off the screen
  Object* label = uiObject("label", {400, 100});
  label->addComponent<Text>()->text = "hello";
  Object* panel = uiObject("panel", {200, 200});
  panel->addComponent<Image>()->order = -1;  // below the text despite coming later
  ASSERT_TRUE(wall->sprite->opaque());

  engine_->step();
  const DrawList& list = engine_->renderer()->lastDrawList();
  std::vector<std::string> got;
  for (const DrawItem& d : list.items) {
    switch (d.kind) {
      case DrawItem::Kind::Clear: got.push_back("clear"); break;
      case DrawItem::Kind::Picture: got.push_back((*d.sprite)->path()); break;
      case DrawItem::Kind::Particle: got.push_back("particle"); break;
      case DrawItem::Kind::Image: got.push_back("image"); break;
      case DrawItem::Kind::Text: got.push_back("text:" + std::string(d.text)); break;
    }
  }
  EXPECT_EQ(got, (std::vector<std::string>{"wall", "green", "blue", "image", "text:hello"}));
  EXPECT_EQ(list.width, 1024);
  EXPECT_EQ(list.height, 768);
  auto* null = dynamic_cast<NullBackend*>(&engine_->renderer()->backend());
  ASSERT_NE(null, nullptr);
  EXPECT_EQ(null->framesDrawn(), 1);
  EXPECT_EQ(null->lastItemCount(), got.size());
  for (SpriteRenderer* r : {under, wall, far, near, off}) {
    EXPECT_FALSE(r->sprite->pixels()) << r->sprite->path();
    EXPECT_EQ(r->sprite->shownWidth, 0) << r->sprite->path();
  }
  LogCapture cap;
  EXPECT_FALSE(engine_->screenshot(dir_ / "none.png"));
  EXPECT_EQ(cap.lines().size(), 1u);
  EXPECT_FALSE(fs::exists(dir_ / "none.png"));
}

// The sample scene stays loadable and draws its picture-free parts: the
// radial timer (orange over whatever lies below) and the white title.
TEST(SampleScene, LoadsAndDrawsThirtyFrames) {
  fs::path assets = fs::path(KIDSORT_SOURCE_DIR) / "assets";
  if (const char* built = std::getenv("KIDSORT_ASSETS"); built && fs::exists(fs::path(built) / "scenes/scene90.xml"))
    assets = built;
  registerEngineComponents();
  EngineConfig cfg = coretest::testConfig();
  cfg.render = true;
  cfg.assetDir = assets;
  Engine engine(cfg);
  LogCapture cap;
  ASSERT_TRUE(engine.loadSceneNow(90));
  engine.run(30);
  fs::path out = freshDir("sample") / "scene90.png";
  ASSERT_TRUE(engine.screenshot(out));
  for (const auto& line : cap.lines()) EXPECT_EQ(line.find("scene90"), std::string::npos) << line;
  Picture p(out);
  ASSERT_TRUE(p.ok());
  Rgba timer = p.at(800, 700);  // top-right quarter of the timer at (792, 713)
  EXPECT_GT(timer.r, 220) << text(timer);
  EXPECT_TRUE(timer.g > 115 && timer.g < 160) << text(timer);
  EXPECT_LT(timer.b, 60) << text(timer);
  Rgba gap = p.at(780, 703);  // its top-left quarter is left open
  EXPECT_FALSE(gap.r > 220 && gap.b < 60) << text(gap);
  int white = 0;
  for (int y = 20; y < 90; ++y)
    for (int x = 380; x < 640; ++x) {
      Rgba c = p.at(x, y);
      white += c.r > 245 && c.g > 245 && c.b > 245;
    }
  EXPECT_GT(white, 200);
  fs::remove_all(out.parent_path());
}

// --- sprites ------------------------------------------------------------------

// The size comes from the header; pixels only when asked for, at the size asked.
TEST(SpriteLoad, SizeBeforePixelsAndDecodesWithoutVideo) {
  fs::path d = freshDir("sprite");
  writePng(d / "p.png", 30, 20, [](int, int) { return kRed; });
  auto s = loadSpriteFile(d / "p.png", "Some/p");
  EXPECT_EQ(s->path(), "Some/p");
  EXPECT_EQ(s->width(), 30);
  EXPECT_EQ(s->height(), 20);
  EXPECT_FALSE(s->empty());
  EXPECT_FALSE(s->pixels());
  EXPECT_FLOAT_EQ(s->worldSize().x, 0.3f);
  EXPECT_FLOAT_EQ(s->worldSize().y, 0.2f);
  ASSERT_TRUE(s->decodeNow(15, 10));
  EXPECT_EQ(s->pixels().width(), 15);
  EXPECT_EQ(s->pixels().height(), 10);
  EXPECT_EQ(s->width(), 30);          // the picture's own size stays
  ASSERT_TRUE(s->decodeNow(60, 40));  // never more than the picture has
  EXPECT_EQ(s->pixels().width(), 30);
  EXPECT_EQ(s->pixels().height(), 20);
  fs::remove_all(d);
}

TEST(SpriteLoad, DamagedOrMissingFileGivesAnEmptySpriteAndOneLine) {
  fs::path d = freshDir("sprite");
  { std::ofstream(d / "bad.png") << "this is not a picture"; }
  {
    const std::string cut("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);  // a PNG header that stops short
    std::ofstream(d / "cut.png", std::ios::binary) << cut;
  }
  for (const char* name : {"bad", "cut", "gone"}) {
    LogCapture cap;
    auto s = loadSpriteFile(d / (std::string(name) + ".png"), std::string("Holders/") + name);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->empty()) << name;
    EXPECT_EQ(s->path(), std::string("Holders/") + name);
    EXPECT_EQ(cap.lines().size(), 1u) << name;
    EXPECT_TRUE(cap.containsSubstring(std::string("Holders/") + name)) << name;
  }
  fs::remove_all(d);
}

// --- decoding when drawn ---------------------------------------------------------

// A picture asked of the worker but drawn before the worker got to it is
// decoded at once and drawn whole, never empty. The worker is kept busy
// with a big picture so the small one waits its turn.
TEST_F(RenderTest, APictureDrawnBeforeItsDecodeFinishedIsDrawnWhole) {
  writePng(dir_ / "big.png", 2000, 2000, [](int x, int y) { return (x ^ y) & 1 ? kRed : kBlue; });
  auto queue = std::make_shared<DecodeQueue>();
  auto big = pic("big");
  big->requestDecode(queue, 2000, 2000);
  SpriteRenderer* r = sprite("red", {0, 0, 0});
  r->sprite->requestDecode(queue, 50, 50);
  ASSERT_TRUE(r->sprite->decodePending());
  auto p = frame();
  EXPECT_FALSE(r->sprite->decodePending());
  EXPECT_EQ(r->sprite->shownWidth, 50);
  for (auto [x, y] : {std::pair{490, 362}, {512, 384}, {534, 406}})
    EXPECT_PRED_FORMAT2(ColourNear, p->at(x, y), kRed) << x << "," << y;
}

// Pictures are kept at the size they are shown at; shown bigger (a larger
// window, a larger scale), they are decoded again at the new size, never
// above their own.
TEST_F(RenderTest, APictureShownBiggerIsDecodedAgainAtTheNewSize) {
  SpriteRenderer* r = sprite("halves", {0, 0, 0});  // 100 x 100 pixels, 1 x 1 world unit
  frame();
  EXPECT_EQ(r->sprite->shownWidth, 50);  // 50 pixels a world unit on 1024 x 768
  r->object().setLocalScale({1.5f, 1.5f, 1});
  auto p = frame();
  EXPECT_EQ(r->sprite->shownWidth, 75);
  EXPECT_EQ(r->sprite->shownHeight, 75);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(480, 384), kRed);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(544, 384), kBlue);
  r->object().setLocalScale({4, 4, 1});
  frame();
  EXPECT_EQ(r->sprite->shownWidth, 100);  // the picture's own size at most
  r->object().setLocalScale({1, 1, 1});
  frame();
  EXPECT_EQ(r->sprite->shownWidth, 100);  // shown smaller: kept as it is
}

// A window opened full screen has the desktop's size from the start (the
// dummy video driver's desktop is 1024 x 768): the camera and the size the
// first scene's pictures are asked for ahead follow it, not the windowed
// size given, which would decode them too small and draw them scaled up.
TEST_F(RenderTest, AWindowOpenedFullScreenAsksForPicturesAtTheSizeItHas) {
  start(640, 480, true, true, true);
  ASSERT_NE(engine_->platform(), nullptr);
  ASSERT_NE(engine_->renderer(), nullptr);
  const int w = engine_->renderer()->width(), h = engine_->renderer()->height();
  if (w == 640 && h == 480) GTEST_SKIP() << "this video driver keeps a full-screen window at the size asked";
  EXPECT_EQ(engine_->camera().screenWidth(), w);
  EXPECT_EQ(engine_->camera().screenHeight(), h);
  const float before = engine_->resources().shownScale();
  frame();
  EXPECT_FLOAT_EQ(engine_->resources().shownScale(), before);
}

// In a window, pictures decoded ahead get their textures after the frames
// that do not show them yet, a few a frame; when they are first drawn they
// all appear, in their order, with nothing made or decoded then. A big one
// keeps the part a centred picture shows; drawn elsewhere it is made again
// whole and drawn right.
TEST_F(RenderTest, TexturesMadeAheadAllAppearWhenFirstDrawn) {
  start(1024, 768, true, true);
  ASSERT_NE(engine_->platform(), nullptr);
  writePng(dir_ / "wide.png", 2000, 1600,
           [](int x, int y) { return x < 900 ? (y < 700 ? kRed : kGreen) : (y < 700 ? kBlue : kWhite); });
  Resources& res = engine_->resources();
  // Asked for ahead as a scene's lookups ask: the big picture at three
  // times the size a picture of scale 1 is shown at.
  std::vector<std::shared_ptr<Sprite>> asked;
  for (const char* name : {"red", "green", "blue", "halves", "bar"}) asked.push_back(res.sprite(name));
  auto wide = res.sprite("wide");
  res.requestAhead(*wide, 3, 3);
  int ahead = 0;
  for (int i = 0; i < 200 && ahead < 6; ++i) {
    frame();
    ahead += engine_->renderer()->backend().lastCost().madeAhead;
  }
  ASSERT_EQ(ahead, 6);
  for (const auto& s : asked) EXPECT_GT(s->shownWidth, 0) << s->path();
  // Drawn at last: one over another, the last on top.
  const std::vector<std::pair<const char*, Vec3>> places = {
      {"red", {-4, 0, 0}}, {"green", {-3.5f, 0, 0}}, {"blue", {3, 2, 0}}, {"halves", {3, -2, 0}}, {"bar", {0, 4, 0}}};
  SpriteRenderer* back = nullptr;
  for (size_t i = 0; i < places.size(); ++i) {
    Object* o = scene_->createObject(std::string("o") + places[i].first);
    o->setPosition(places[i].second);
    auto* r = o->addComponent<SpriteRenderer>();
    r->sprite = asked[i];
    r->sortingOrder = int(i);
  }
  {
    Object* o = scene_->createObject("back");
    o->setLocalScale({3, 3, 1});
    back = o->addComponent<SpriteRenderer>();
    back->sprite = wide;
    back->sortingOrder = -1;
  }
  auto p = frame();
  const DrawCost& cost = engine_->renderer()->backend().lastCost();
  EXPECT_EQ(cost.texturesMade, 0);
  EXPECT_EQ(cost.decodedHere, 0);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(5, 5), kRed);  // the big one, around the centre
  EXPECT_PRED_FORMAT2(ColourNear, p->at(1018, 762), kWhite);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(312 - 20, 384), kRed);    // red, half under green
  EXPECT_PRED_FORMAT2(ColourNear, p->at(337 + 20, 384), kGreen);  // green over red
  EXPECT_PRED_FORMAT2(ColourNear, p->at(662, 284), kBlue);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(662 - 12, 484), kRed);  // halves
  EXPECT_PRED_FORMAT2(ColourNear, p->at(662 + 12, 484), kBlue);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512, 184), kWhite);  // bar
  // The big one moved 7 world units down, past the part kept: made again,
  // whole, and right (its split now at (362, 584)).
  back->object().setPosition({0, -7, 0});
  p = frame();
  EXPECT_EQ(engine_->renderer()->backend().lastCost().pixelsMade, 2000LL * 1600);
  for (auto [x, y, c] : {std::tuple{350, 572, kRed},
                         {374, 572, kBlue},
                         {350, 596, kGreen},
                         {374, 596, kWhite},
                         {5, 5, kRed},
                         {1018, 5, kBlue}})
    EXPECT_PRED_FORMAT2(ColourNear, p->at(x, y), c) << x << "," << y;
}

// A picture with smaller copies is decoded from the smallest that covers
// what it is shown at, and from a bigger one when it is shown bigger (a
// larger window, a larger scale). The copies are coloured apart here.
TEST_F(RenderTest, APictureShownBiggerIsDecodedAgainFromABiggerCopy) {
  const uint32_t family = 7;
  solid("fam", 400, 400, kRed);  // 2 x 2 world units at 200 a unit
  png_chunks::addChunk(dir_ / "fam.png", kDensityChunk, png_chunks::be32(200));
  png_chunks::addChunk(dir_ / "fam.png", kCopiesChunk, png_chunks::copiesData(family, {2, 4}));
  for (auto [d, c] : {std::pair{2, kGreen}, {4, kBlue}}) {
    const fs::path copy = copyFile(AssetFile{dir_, "fam.png"}, d).path();
    writePng(copy, 400 / d, 400 / d, [c = c](int, int) { return c; });
    png_chunks::addChunk(copy, kDensityChunk, png_chunks::be32(uint32_t(200 / d)));
    png_chunks::addChunk(copy, kCopyOfChunk, png_chunks::copiesData(family, {d}));
  }
  SpriteRenderer* r = sprite("fam", {0, 0, 0});
  struct Step {
    float scale;
    int shown;
    Rgba from;
  } steps[] = {{1, 100, kBlue}, {2, 200, kGreen}, {3, 300, kRed}, {1, 300, kRed}};  // shown smaller: kept
  for (const Step& st : steps) {
    SCOPED_TRACE(st.scale);
    r->object().setLocalScale({st.scale, st.scale, 1});
    auto p = frame();
    EXPECT_EQ(r->sprite->shownWidth, st.shown);
    EXPECT_PRED_FORMAT2(ColourNear, p->at(512, 384), st.from);
  }
}

// A picture whose header is sound but whose pixels are damaged keeps its
// size, logs one line when first drawn and draws nothing.
TEST_F(RenderTest, DamagedPixelsAreOneLineAndNothingDrawn) {
  std::string bytes;
  {
    std::ifstream in(dir_ / "red.png", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (size_t i = 60; i + 20 < bytes.size(); ++i) bytes[i] = char(0x5a);  // the pixel data, not the header
  { std::ofstream(dir_ / "broken.png", std::ios::binary) << bytes; }
  LogCapture cap;
  SpriteRenderer* r = sprite("broken", {0, 0, 0});
  EXPECT_EQ(r->sprite->width(), 100);
  EXPECT_TRUE(cap.lines().empty());
  auto p = frame();
  frame();
  EXPECT_EQ(cap.lines().size(), 1u);
  EXPECT_TRUE(cap.containsSubstring("RESOURCES: cannot decode picture broken"));
  EXPECT_TRUE(r->sprite->broken());
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512, 384), kBlack);
}

// A scene change releases the pictures the new scene does not name and
// keeps those it does.
TEST_F(RenderTest, ASceneChangeReleasesWhatTheNewSceneDoesNotName) {
  registerEngineComponents();
  fs::create_directories(dir_ / "scenes");
  auto scene = [&](int n, const char* a, const char* b) {
    std::ofstream(dir_ / "scenes" / ("scene" + std::to_string(n) + ".xml"))
        << "<scene number=\"" << n << "\"><object name=\"a\"><SpriteRenderer sprite=\"" << a
        << "\"/></object><object name=\"b\" position=\"3 0 0\"><SpriteRenderer sprite=\"" << b
        << "\"/></object></scene>";
  };
  scene(91, "red", "green");
  scene(92, "green", "blue");
  ASSERT_TRUE(engine_->loadSceneNow(91));
  frame();
  auto red = engine_->resources().sprite("red"), green = engine_->resources().sprite("green");
  ASSERT_GT(red->shownWidth, 0);
  ASSERT_GT(green->shownWidth, 0);
  const unsigned redGen = red->generation(), greenGen = green->generation();
  ASSERT_TRUE(engine_->loadSceneNow(92));
  EXPECT_EQ(red->shownWidth, 0);
  EXPECT_NE(red->generation(), redGen);
  EXPECT_GT(green->shownWidth, 0);
  EXPECT_EQ(green->generation(), greenGen);
  auto p = frame();
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512, 384), kGreen);
  EXPECT_PRED_FORMAT2(ColourNear, p->at(662, 384), kBlue);
  // A load that fails releases nothing.
  { std::ofstream(dir_ / "scenes" / "scene93.xml") << "<scene><object"; }
  LogCapture cap;
  EXPECT_FALSE(engine_->loadSceneNow(93));
  EXPECT_GT(green->shownWidth, 0);
}

// Behind a loading overlay the next scene's pictures are asked of the
// worker before the scene is built; the current scene stays as it is.
TEST_F(RenderTest, APrefetchedSceneHasItsPicturesAskedForAndNothingBuilt) {
  registerEngineComponents();
  fs::create_directories(dir_ / "scenes");
  std::ofstream(dir_ / "scenes" / "scene91.xml")
      << "<scene number=\"91\"><object name=\"a\"><SpriteRenderer sprite=\"red\"/></object></scene>";
  std::ofstream(dir_ / "scenes" / "scene92.xml")
      << "<scene number=\"92\" preload=\"white\"><object name=\"b\"><SpriteRenderer sprite=\"blue\"/></object>"
         "</scene>";
  ASSERT_TRUE(engine_->loadSceneNow(91));
  engine_->prefetchScene(92);  // no worker (headless): nothing is looked up
  EXPECT_EQ(engine_->resources().cachedSprite("blue"), nullptr);

  engine_->resources().startBackgroundDecoding();
  LogCapture cap;
  engine_->prefetchScene(92);
  engine_->prefetchScene(93);  // no such scene: left for the load to report
  for (const char* name : {"blue", "white"}) {
    SCOPED_TRACE(name);
    auto s = engine_->resources().cachedSprite(name);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->decodePending());
  }
  EXPECT_EQ(engine_->scene().number(), 91);
  EXPECT_NE(engine_->scene().find("a"), nullptr);
  EXPECT_EQ(engine_->scene().find("b"), nullptr);
  EXPECT_TRUE(cap.lines().empty());
  ASSERT_TRUE(engine_->loadSceneNow(92));
  auto p = frame();
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512, 384), kBlue);
}

// A component that shows pictures chosen at run time (a level's background)
// asks for them as its scene is built: ahead, behind the old scene's
// overlay, and again as the scene is loaded, so the change keeps them.
struct AsksForPictures : eng::Component {
  std::string picture;
  bool fail = false;
  void askForPictures() override {
    if (fail) throw std::runtime_error("no list");
    eng::engine().resources().sprite(picture);
  }
};

TEST_F(RenderTest, PicturesAComponentWillChooseAreAskedForAheadAndKeptByTheChange) {
  registerEngineComponents();
  eng::Registry::instance().add<AsksForPictures>("TestAsksForPictures", [](eng::TypeBuilder<AsksForPictures>& t) {
    t.field("picture", &AsksForPictures::picture).field("fail", &AsksForPictures::fail);
  });
  fs::create_directories(dir_ / "scenes");
  std::ofstream(dir_ / "scenes" / "scene91.xml")
      << "<scene number=\"91\"><object name=\"a\"><SpriteRenderer sprite=\"red\"/></object>"
         "<object name=\"b\" position=\"3 0 0\"><SpriteRenderer sprite=\"green\"/></object></scene>";
  // Nothing of scene 95 names "green" or "white": its components choose them later.
  std::ofstream(dir_ / "scenes" / "scene95.xml")
      << "<scene number=\"95\"><object name=\"play\" active=\"false\"><TestAsksForPictures picture=\"green\"/>"
         "<TestAsksForPictures picture=\"white\"/><TestAsksForPictures fail=\"true\"/></object>"
         "<object name=\"c\"><SpriteRenderer sprite=\"blue\"/></object></scene>";
  ASSERT_TRUE(engine_->loadSceneNow(91));
  frame();
  auto red = engine_->resources().sprite("red"), green = engine_->resources().sprite("green");
  ASSERT_GT(green->shownWidth, 0);
  const unsigned greenGen = green->generation();

  engine_->resources().startBackgroundDecoding();
  LogCapture cap;
  engine_->prefetchScene(95);
  auto white = engine_->resources().cachedSprite("white");
  ASSERT_NE(white, nullptr);
  EXPECT_TRUE(white->decodePending());
  EXPECT_EQ(engine_->scene().find("c"), nullptr);  // built aside only

  ASSERT_TRUE(engine_->loadSceneNow(95));
  EXPECT_EQ(red->shownWidth, 0);  // named by nothing: released
  EXPECT_GT(green->shownWidth, 0);
  EXPECT_EQ(green->generation(), greenGen);
  EXPECT_TRUE(white->decodePending() || white->decodeReady());  // its decode ahead is kept
  // The throwing component is one line each time its scene is built, and the load goes on.
  int errors = 0;
  for (const auto& line : cap.lines())
    if (line.find("ERROR: ") == 0 && line.find("in askForPictures: no list") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 2);
  auto p = frame();
  EXPECT_PRED_FORMAT2(ColourNear, p->at(512, 384), kBlue);
}

// A texture not drawn for 30 s is given back, except those of pictures the
// scene's objects name: an overlay or a reward may show them at any moment.
TEST_F(RenderTest, TexturesTheSceneNamesOutlastTheUnusedTextureRule) {
  registerEngineComponents();
  start(64, 48);
  fs::create_directories(dir_ / "scenes");
  std::ofstream(dir_ / "scenes" / "scene96.xml")
      << "<scene number=\"96\"><object name=\"shown\"><SpriteRenderer sprite=\"red\"/></object>"
         "<object name=\"overlay\"><SpriteRenderer sprite=\"green\"/></object></scene>";
  ASSERT_TRUE(engine_->loadSceneNow(96));
  Object* later = engine_->scene().createObject("later");
  later->addComponent<SpriteRenderer>()->sprite = engine_->resources().sprite("blue");
  engine_->step();
  auto red = engine_->resources().sprite("red"), green = engine_->resources().sprite("green"),
       blue = engine_->resources().sprite("blue");
  for (const auto& s : {red, green, blue}) ASSERT_GT(s->shownWidth, 0) << s->path();
  engine_->scene().find("overlay")->setActive(false);
  later->setActive(false);
  for (int i = 0; i < 60 * 40; ++i) engine_->step();
  EXPECT_GT(red->shownWidth, 0);    // drawn every frame
  EXPECT_GT(green->shownWidth, 0);  // named by the scene
  EXPECT_EQ(blue->shownWidth, 0);   // chosen at run time, not drawn for 40 s
}

// A picture drawn scaled is asked of the worker at the size it is drawn
// (before the scene is built, and again as it is built), so its first frame
// takes that decode as it is instead of decoding it again.
TEST_F(RenderTest, PicturesDrawnScaledAreAskedForAtTheirDrawnSize) {
  registerEngineComponents();
  fs::create_directories(dir_ / "scenes");
  solid("large", 1000, 1000, kRed);
  solid("wide", 1000, 1000, kGreen);
  std::ofstream(dir_ / "scenes" / "scene94.xml")
      << "<scene number=\"94\"><object name=\"big\" scale=\"1.5\"><SpriteRenderer sprite=\"large\"/></object>"
         "<object name=\"plain\"><SpriteRenderer sprite=\"wide\"/></object></scene>";
  engine_->resources().startBackgroundDecoding();
  const float shown = engine_->resources().shownScale();
  auto takeAt = [&](const char* name, float scale) {
    auto s = engine_->resources().cachedSprite(name);
    EXPECT_NE(s, nullptr);
    if (!s) return 0;
    const int w = int(std::lround(1000 * shown * scale));
    EXPECT_TRUE(s->decodeNow(w, w));
    return s->pixels().width();  // what was asked for ahead, when that was enough
  };
  for (bool built : {false, true}) {
    SCOPED_TRACE(built ? "loaded" : "prefetched");
    engine_->resources().clearCache();
    if (built)
      ASSERT_TRUE(engine_->loadSceneNow(94));
    else
      engine_->prefetchScene(94);
    // Asked a hair over the drawn size, never short of it (decoded here it would be exact).
    const int big = takeAt("large", 1.5f), plain = takeAt("wide", 1.0f);
    const int bigDrawn = int(std::lround(1000 * shown * 1.5f)), plainDrawn = int(std::lround(1000 * shown));
    EXPECT_GT(big, bigDrawn);
    EXPECT_LE(big, bigDrawn + 3);
    EXPECT_GT(plain, plainDrawn);
    EXPECT_LE(plain, plainDrawn + 3);
  }
}

// Two windows drawn by software (SDL's dummy video driver) from one scene
// built in code: the first draws as the game does, the second draws every
// frame afresh, so whatever the first saves by keeping must come out the
// same to the last bit.
class TwoWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = freshDir("windows");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    for (auto& w : windows_) {
      w = SDL_CreateWindow("test", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN);
      ASSERT_NE(w, nullptr) << SDL_GetError();
    }
    kept_ = std::make_unique<Renderer>(makeSdlWindowBackend(windows_[0]));
    fresh_ = std::make_unique<Renderer>(makeSdlWindowBackend(windows_[1]));
  }
  void TearDown() override {
    kept_.reset();
    fresh_.reset();
    for (SDL_Window* w : windows_)
      if (w) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    fs::remove_all(dir_);
  }
  std::shared_ptr<Sprite> picture(const std::string& name, int w, int h, const std::function<Rgba(int, int)>& px) {
    writePng(dir_ / (name + ".png"), w, h, px);
    return loadSpriteFile(dir_ / (name + ".png"), name);
  }
  SpriteRenderer* sprite(std::shared_ptr<Sprite> pic, Vec3 at, int order) {
    auto* r = scene_.createObject("s")->addComponent<SpriteRenderer>();
    r->object().setPosition(at);
    r->sprite = std::move(pic);
    r->sortingOrder = order;
    return r;
  }
  Image* cover(std::shared_ptr<Sprite> pic, Vec2 size) {
    Object* o = scene_.createObject("cover");
    auto* r = o->addComponent<UIRect>();
    r->sizeDelta = size;
    auto* img = o->addComponent<Image>();
    img->sprite = std::move(pic);
    return img;
  }
  // Draws a frame in both windows; the number of pixels that differ.
  long long frame() {
    kept_->render(scene_, camera_);
    fresh_->showWholeNextFrame();
    fresh_->render(scene_, camera_);
    SDL_Surface* a = SDL_GetWindowSurface(windows_[0]);
    SDL_Surface* b = SDL_GetWindowSurface(windows_[1]);
    EXPECT_TRUE(a && b && a->w == b->w && a->h == b->h && a->format->format == b->format->format);
    if (!a || !b) return -1;
    long long differ = 0;
    for (int y = 0; y < a->h; ++y) {
      const auto* p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
      const auto* q = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
      for (int x = 0; x < a->w; ++x) differ += (p[x] & 0xffffffu) != (q[x] & 0xffffffu);
    }
    return differ;
  }
  const DrawCost& cost() { return kept_->backend().lastCost(); }

  fs::path dir_;
  SDL_Window* windows_[2] = {nullptr, nullptr};
  std::unique_ptr<Renderer> kept_, fresh_;
  Scene scene_;
  Camera camera_;
};

// Every value of every channel lies under the cover somewhere; a cover of
// one colour (blended by the backend itself) must give what SDL's own
// blended fill gives, for any alpha, and so must a plain rectangle.
TEST_F(TwoWindowsTest, ACoverOfOneColourBlendsAsSdlsOwnFill) {
  auto ground = picture("ground", 256, 256, [](int x, int y) { return Rgba{x, y, (x * 7 + y * 13) & 255, 255}; });
  sprite(ground, {0, 0, 0}, 0)->object().setLocalScale({5, 4, 1});  // 1280 x 1024 pixels: past every edge
  Image* pictured = cover(picture("white", 100, 100, [](int, int) { return kWhite; }), {1999, 1533});
  Image* plain = cover(nullptr, {1999, 1533});
  struct Case {
    Color colour;
  };
  for (const Color& c : {Color{1, 1, 1, 1.0f / 255}, Color{1, 1, 1, 0.5f}, Color{0.2f, 0.9f, 0.4f, 0.3f},
                         Color{0, 0, 1, 0.8f}, Color{1, 1, 1, 254.0f / 255}}) {
    pictured->color = c;
    plain->color = Color{0, 0, 0, 0};
    frame();
    SDL_Surface* a = SDL_GetWindowSurface(windows_[0]);
    std::vector<Uint32> blended(size_t(a->w) * size_t(a->h));
    for (int y = 0; y < a->h; ++y)
      std::memcpy(&blended[size_t(y) * size_t(a->w)], static_cast<Uint8*>(a->pixels) + y * a->pitch, size_t(a->w) * 4);
    pictured->color = Color{0, 0, 0, 0};
    plain->color = c;
    frame();
    long long differ = 0;
    for (int y = 0; y < a->h; ++y)
      for (int x = 0; x < a->w; ++x)
        differ += ((blended[size_t(y) * size_t(a->w) + size_t(x)] ^
                    reinterpret_cast<const Uint32*>(static_cast<Uint8*>(a->pixels) + y * a->pitch)[x]) &
                   0xffffffu) != 0;
    EXPECT_EQ(differ, 0) << "alpha " << c.a;
  }
}

// A fade: a cover whose alpha changes every frame over a picture that holds
// still, with pieces moving between them now and then. Frames drawn from
// the kept still part look exactly as frames drawn afresh.
TEST_F(TwoWindowsTest, AFadeDrawnFromItsStillPartLooksAsDrawnAfresh) {
  // Drawn at its own pixel size, past every edge: a plain copy, which a
  // frame drawn in part copies exactly as a whole one does.
  auto ground = picture("ground", 1100, 800, [](int x, int y) { return Rgba{x & 255, y & 255, (x + y) & 255, 255}; });
  sprite(ground, {0, 0, 0}, -1)->object().setLocalScale({2, 2, 1});
  auto disc = picture("disc", 64, 64, [](int x, int y) {
    const int dx = x - 32, dy = y - 32;
    return Rgba{250, 120, 30, dx * dx + dy * dy < 900 ? 255 : (dx * dx + dy * dy < 1024 ? 120 : 0)};
  });
  SpriteRenderer* still = sprite(disc, {-3, 1, 0}, 0);
  SpriteRenderer* turning = sprite(disc, {3, -2, 0}, 0);
  SpriteRenderer* flying = sprite(disc, {0, 3, 0}, 5);  // confetti: between the picture and the cover
  flying->color = Color{0.3f, 0.5f, 1, 0.8f};
  still->color = Color{1, 1, 1, 0.6f};
  Image* fade = cover(picture("white", 100, 100, [](int, int) { return kWhite; }), {2100, 1600});
  fade->color = Color{1, 1, 1, 0};
  EXPECT_EQ(frame(), 0);
  frame();
  struct Step {
    const char* what;
    std::function<void()> change;
    bool fromStill;  // the frame starts from the kept still part
  };
  float alpha = 0;
  const auto thicker = [&] { fade->color.a = (alpha += 0.07f); };
  const std::vector<Step> steps = {
      {"the cover appears", thicker, false},
      {"the cover thickens", thicker, true},  // blended straight from the kept part
      {"and again", thicker, true},
      {"confetti moves under it",
       [&] {
         thicker(), flying->object().setPosition({1, 2, 0});
       },
       false},
      {"and again",
       [&] {
         thicker(), flying->object().setPosition({2, 1, 0});
       },
       true},
      {"an item under it turns",
       [&] {
         thicker(), turning->object().setEulerAngles({0, 0, 30});
       },
       false},
      {"the confetti lands", thicker, true},
      {"only the cover changes", thicker, true},
      {"the cover turns white",
       [&] {
         fade->color = Color{0.9f, 1, 0.8f, 0.7f};
       },
       true},
      {"a small move drawn in part",
       [&] {
         flying->object().setPosition({2.2f, 1, 0});
       },
       false},
      {"the cover thins", [&] { fade->color.a = 0.2f; }, false},
      {"and again", [&] { fade->color.a = 0.1f; }, true},
      {"gone: the kept part alone", [&] { fade->color.a = 0; }, true},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(frame(), 0) << step.what;
    EXPECT_EQ(cost().fromStill, step.fromStill) << step.what;
  }
}

// A see-through, tinted picture in a software window is blended by the
// backend itself, several pixels at a time with the rest one by one; cut by
// the window's left edge by 0 to 3 pixels, each of its pixels falls to the
// other kind, and must come out the same.
TEST_F(TwoWindowsTest, ATintedPictureComesOutTheSameWhereverTheWindowCutsIt) {
  scene_.setBackground(Color{0, 0, 0, 1});
  auto pic = picture("mottled", 37, 23, [](int x, int y) {
    return Rgba{(x * 7) & 255, (y * 11) & 255, (x * y) & 255, (x * 13 + y * 29) & 255};
  });
  SpriteRenderer* r = sprite(pic, {0, 0, 0}, 0);
  r->object().setLocalScale({2, 2, 1});  // 37 x 23 pixels: one to one
  r->color = Color{0.8f, 0.6f, 1, 0.7f};
  std::vector<std::vector<Uint32>> shots;
  for (int cut = 0; cut < 4; ++cut) {
    // Its left edge at -cut - 0.4 pixels, which SDL's renderer makes -cut.
    r->object().setPosition({(-float(cut) - 0.4f + 18.5f - 512.0f) / 50.0f, 0, 0});
    frame();
    SDL_Surface* a = SDL_GetWindowSurface(windows_[0]);
    std::vector<Uint32> shot;
    for (int y = 373; y < 396; ++y)
      for (int x = 0; x < 37; ++x)
        shot.push_back(reinterpret_cast<const Uint32*>(static_cast<Uint8*>(a->pixels) + y * a->pitch)[x] & 0xffffffu);
    shots.push_back(std::move(shot));
  }
  int lit = 0;
  for (int cut = 1; cut < 4; ++cut)
    for (int y = 0; y < 23; ++y)
      for (int x = cut; x < 37; ++x) {
        const Uint32 p = shots[0][size_t(y * 37 + x)], q = shots[size_t(cut)][size_t(y * 37 + x - cut)];
        lit += p != 0;
        EXPECT_EQ(p, q) << "cut " << cut << ", column " << x << ", row " << y;
      }
  EXPECT_GT(lit, 1000);  // the picture is where it is looked for
}

TEST(SpriteBounds, FollowWorldScaleAndRotation) {
  Scene scene;
  fs::path d = freshDir("bounds");
  writePng(d / "p.png", 200, 100, [](int, int) { return kRed; });  // 2 x 1 world units
  Object* parent = scene.createObject("parent");
  parent->setLocalScale({2, 2, 1});
  Object* o = scene.createObject("o", parent);
  auto* r = o->addComponent<SpriteRenderer>();
  r->sprite = loadSpriteFile(d / "p.png", "p");
  o->setPosition({1, -1, 0});
  Bounds b = r->bounds();
  EXPECT_NEAR(b.center.x, 1, 1e-4);
  EXPECT_NEAR(b.center.y, -1, 1e-4);
  EXPECT_NEAR(b.extents.x, 2, 1e-4);
  EXPECT_NEAR(b.extents.y, 1, 1e-4);
  o->setEulerAngles({0, 0, 90});
  b = r->bounds();
  EXPECT_NEAR(b.extents.x, 1, 1e-4);
  EXPECT_NEAR(b.extents.y, 2, 1e-4);
  o->setEulerAngles({0, 0, 45});
  b = r->bounds();
  EXPECT_NEAR(b.extents.x, 3 * std::sqrt(0.5f), 1e-3);
  EXPECT_NEAR(b.extents.y, 3 * std::sqrt(0.5f), 1e-3);
  o->setLocalScale({-1, 1, 1});  // a flipped picture has the same box
  o->setEulerAngles({0, 0, 0});
  b = r->bounds();
  EXPECT_NEAR(b.extents.x, 2, 1e-4);
  r->sprite = emptySprite("none");
  EXPECT_EQ(r->bounds().extents, Vec3(0, 0, 0));
  fs::remove_all(d);
}

}  // namespace
