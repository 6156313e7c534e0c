// The camera keeps the whole reference area in view on any window shape and
// converts between screen pixels (y down) and world units (y up).

#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/camera.h"

using namespace eng;

namespace {

// The reference area is 4:3, so a wider window is decided by its height and a narrower one by its
// width. At exactly 4:3 both axes touch, and the cases say true.
struct ScreenCase {
  const char* name;
  int w, h;
  bool widthDecides;  // the reference width touches the screen's sides
};

// GoogleTest finds this by its name and signature and prints the case's name in failures instead
// of raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class CameraScreens : public ::testing::TestWithParam<ScreenCase> {
 protected:
  Camera cam() const {
    Camera c;
    c.setScreenSize(GetParam().w, GetParam().h);
    return c;
  }
};

TEST_P(CameraScreens, ReferenceAreaIsWhollyVisibleAndTouchesOneAxis) {
  const ScreenCase& sc = GetParam();
  Camera c = cam();
  Vec2 half = c.halfExtents();
  // Neither axis may show less than the reference; the branch below then pins one axis to it
  // exactly. At 1920 x 1080 the half height is 7.68 and the half width grows to about 13.65.
  EXPECT_GE(half.x, kReferenceWidth / 2 - 1e-4f);
  EXPECT_GE(half.y, kReferenceHeight / 2 - 1e-4f);
  if (sc.widthDecides)
    EXPECT_NEAR(half.x, kReferenceWidth / 2, 1e-4f);
  else
    EXPECT_NEAR(half.y, kReferenceHeight / 2, 1e-4f);
  // Every corner of the reference area lands on the screen.
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      Vec3 s = c.worldToScreen({sx * kReferenceWidth / 2, sy * kReferenceHeight / 2, 0});
      // On the deciding axis the corners lie right on the screen's edge, so rounding may put them
      // a hair outside.
      EXPECT_GE(s.x, -0.01f);
      EXPECT_LE(s.x, float(sc.w) + 0.01f);
      EXPECT_GE(s.y, -0.01f);
      EXPECT_LE(s.y, float(sc.h) + 0.01f);
    }
}

TEST_P(CameraScreens, OriginIsTheScreenCentreAndYPointsUp) {
  const ScreenCase& sc = GetParam();
  Camera c = cam();
  // Depth 0 is the camera's own plane, not world z 0, but x and y do not depend on depth here.
  Vec3 centre = c.screenToWorld({sc.w / 2.0f, sc.h / 2.0f, 0});
  EXPECT_NEAR(centre.x, 0, 1e-4f);
  EXPECT_NEAR(centre.y, 0, 1e-4f);
  Vec3 topLeft = c.screenToWorld({0, 0, 0});
  EXPECT_NEAR(topLeft.x, -c.halfExtents().x, 1e-4f);
  EXPECT_NEAR(topLeft.y, c.halfExtents().y, 1e-4f);
  Vec3 bottomRight = c.screenToWorld({float(sc.w), float(sc.h), 0});
  EXPECT_NEAR(bottomRight.x, c.halfExtents().x, 1e-4f);
  EXPECT_NEAR(bottomRight.y, -c.halfExtents().y, 1e-4f);
}

TEST_P(CameraScreens, ConversionsRoundTrip) {
  Camera c = cam();
  // The last point lies outside the reference area, as conversions are not clamped to it.
  for (Vec3 w : {Vec3(0, 0, 0), Vec3(-10.24f, 7.68f, 0), Vec3(3.5f, -2.25f, 0.99f), Vec3(12, -9, 4)}) {
    Vec3 s = c.worldToScreen(w);
    EXPECT_NEAR(s.z, w.z + 10, 1e-4f);  // distance from the camera at z = -10
    // The depth in s.z has to be passed back too, or the world z would be lost.
    Vec3 back = c.screenToWorld(s);
    EXPECT_NEAR(back.x, w.x, 1e-3f);
    EXPECT_NEAR(back.y, w.y, 1e-3f);
    EXPECT_NEAR(back.z, w.z, 1e-4f);
  }
  // Units per pixel are the same on both axes: a square stays square.
  Vec3 a = c.worldToScreen({0, 0, 0}), b = c.worldToScreen({1, 1, 0});
  // The y difference is taken the other way round because screen y falls as world y rises.
  EXPECT_NEAR(b.x - a.x, a.y - b.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CameraScreens,
                         ::testing::Values(ScreenCase{"FourByThree", 1024, 768, true},
                                           ScreenCase{"FourByThreeLarge", 2048, 1536, true},
                                           ScreenCase{"SixteenByNine", 1920, 1080, false},
                                           ScreenCase{"TwentyOneByNine", 2560, 1080, false},
                                           ScreenCase{"Portrait", 768, 1024, true}, ScreenCase{"Tiny", 3, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, NearClipAndScreenPointAtTheNearPlane) {
  Camera c;
  c.setScreenSize(1920, 1080);
  EXPECT_EQ(c.screenWidth(), 1920);
  EXPECT_EQ(c.screenHeight(), 1080);
  EXPECT_FLOAT_EQ(c.position().z, -10);
  EXPECT_GT(c.nearClipPlane(), 0);
  // The top-right screen corner at the near-clip distance (the toy room's gift placement).
  Vec3 corner = c.screenToWorld({1920, 1080, c.nearClipPlane()});
  // 15.36 world units fill the 1080 pixels of height, so half the width is 7.68 * 1920 / 1080,
  // about 13.65.
  EXPECT_NEAR(corner.x, 15.36f * 1920 / 1080 / 2, 1e-3f);
  EXPECT_NEAR(corner.y, -7.68f, 1e-3f);
  EXPECT_NEAR(corner.z, -10 + c.nearClipPlane(), 1e-5f);
}

TEST(Camera, FollowsItsPosition) {
  Camera c;
  c.setScreenSize(1024, 768);
  c.setPosition({2, -1, -10});
  // The middle pixel maps to the camera's x and y, and depth 10 from z = -10 lands on world z 0.
  Vec3 centre = c.screenToWorld({512, 384, 10});
  EXPECT_NEAR(centre.x, 2, 1e-4f);
  EXPECT_NEAR(centre.y, -1, 1e-4f);
  EXPECT_NEAR(centre.z, 0, 1e-4f);
}

TEST(Camera, DegenerateScreenSizeGivesFiniteResults) {
  Camera c;
  // A zero size would make the scale divide by zero. Only finite results are promised, not
  // particular values.
  c.setScreenSize(0, 0);
  Vec3 w = c.screenToWorld({10, 10, 0});
  EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
  Vec3 s = c.worldToScreen({1, 1, 0});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

}  // namespace

namespace {

// Centimetres on the glass and the screen's diagonal, from the density.
TEST(Camera, PhysicalSizeFromThePixelDensity) {
  Camera c;
  c.setScreenSize(2340, 1080);
  EXPECT_EQ(c.unitsPerCentimetre(), 0);  // density unknown
  EXPECT_EQ(c.displayInches(), 0);
  c.setPixelsPerInch(std::hypot(2340.0f, 1080.0f) / 6.5f);  // a 6.5-inch phone
  EXPECT_NEAR(c.displayInches(), 6.5f, 1e-3);
  // 1080 pixels show 15.36 units: 6.93 cm.
  EXPECT_NEAR(15.36f / c.unitsPerCentimetre(), 1080 / c.pixelsPerInch() * 2.54f, 1e-3);
  c.setDisplayInches(24);  // a window on a bigger display
  EXPECT_EQ(c.displayInches(), 24);
  c.setPixelsPerInch(-3);
  EXPECT_EQ(c.pixelsPerInch(), 0);
}

TEST(Camera, ShapeTowardsWideAndUpright) {
  struct Case {
    int w, h;
    float expected;
  };
  for (Case k : {Case{1024, 768, 0}, Case{1025, 768, 0}, Case{2048, 1024, 1}, Case{2560, 1080, 1},
                 Case{1600, 1000, (1.6f - 4 / 3.0f) / (2 - 4 / 3.0f)},
                 Case{768, 1024, -(4 / 3.0f - 0.75f) / (4 / 3.0f - 0.5f)}, Case{1000, 3000, -1}}) {
    Camera c;
    c.setScreenSize(k.w, k.h);
    EXPECT_NEAR(c.shapeTowards(2, 0.5f), k.expected, 1e-5) << k.w << "x" << k.h;
  }
  Camera c;
  c.setScreenSize(2340, 1080);
  EXPECT_EQ(c.shapeTowards(0, 0.5f), 0);  // no wide limit: nothing moves
}

}  // namespace
