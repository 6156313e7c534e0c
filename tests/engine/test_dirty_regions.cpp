// Partial redraw: which regions of a frame are drawn again against the last
// frame, when a frame is drawn whole instead, and how many first items a
// kept still picture stands for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/dirty_regions.h"

using namespace eng;

namespace {

// The target holds 800,000 pixels, so the half-target limit is 400,000. The 600 x 700 ball at the
// origin passes it: its box, grown by the margin and clipped, is 603 x 703, or 423,909 pixels.
constexpr int kWidth = 1000, kHeight = 800;

// Stand-ins for textures: only their addresses are compared.
int textureStandIns[3];
int& kSky = textureStandIns[0];
int& kBall = textureStandIns[1];
int& kCover = textureStandIns[2];

// Fills the serial from the texture's address too, so repeating a call with the same arguments
// describes an unchanged draw. Changing one argument lets a case vary just the place, the tint or
// the turn. The angle is in degrees: at 45 a 100 x 100 picture centred on (150, 150) spans about
// 79.3 to 220.7 on each axis, hence the expected box from 77 to 224.
DrawnQuad quad(const void* tex, float x, float y, float w, float h, uint32_t colour = 0xffffffffu, double angle = 0) {
  DrawnQuad d;
  d.tex = tex;
  d.serial = reinterpret_cast<uintptr_t>(tex);
  d.dst = {x, y, w, h};
  d.colour = colour;
  d.angle = angle;
  return d;
}

using Item = std::vector<DrawnQuad>;  // the draws of one list item
using Frame = std::vector<Item>;

// Notes `frame` item by item, as the backend's first pass does.
void noteFrame(DirtyRegions& r, const Frame& frame) {
  // Draws are noted inside an item and items inside a frame. An item without draws still gets its
  // begin and end, so it keeps its place in the item numbering.
  r.beginFrame();
  for (const Item& item : frame) {
    r.beginItem();
    for (const DrawnQuad& d : item) r.note(d);
    r.endItem();
  }
  r.endFrame();
}

// A background over the whole target.
Item sky() { return {quad(&kSky, 0, 0, kWidth, kHeight)}; }

// `n` small pictures in a grid, far apart, of colour `colour`.
Frame scattered(int n, uint32_t colour) {
  Frame f{sky()};
  // Eight to a row, 120 apart across and 150 down. A 4 x 4 picture at 20 has a box from 18 to 27,
  // leaving gaps of 111 and 141 pixels, too wide for neighbours to merge. With 33 pictures the
  // last one starts a fifth row at y = 620, still on the target.
  for (int i = 0; i < n; ++i)
    f.push_back({quad(&kBall, float(20 + (i % 8) * 120), float(20 + (i / 8) * 150), 4, 4, colour)});
  return f;
}

// One step from a shown frame to the next. `showAll` goes to the second search and forces a whole
// redraw even when nothing changed; `whole` is the result expected from that search.
struct ChangeCase {
  std::string name;
  Frame last, now;
  bool showAll;
  bool whole;
  std::vector<PixelBox> regions;  // when not whole
};

class DirtyRegionsChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(DirtyRegionsChanges, FindsTheRegionsDrawnAgain) {
  const ChangeCase& c = GetParam();
  DirtyRegions r;
  // The first frame has to be noted and marked as shown before the second is noted, since the
  // second is compared with the last shown frame. The result of this first search doesn't matter
  // here.
  noteFrame(r, c.last);
  r.findChanges(kWidth, kHeight, true);
  r.frameShown();
  noteFrame(r, c.now);
  EXPECT_EQ(r.findChanges(kWidth, kHeight, c.showAll), c.whole);
  if (!c.whole) {
    // The comparison includes the order: for a moved sprite the box where it is now comes before
    // the box where it was. Close boxes also merge: two of 105 x 105 cover 22,050 pixels and their
    // union of 215 x 105 covers 22,575, just 525 more.
    EXPECT_EQ(r.regions(), c.regions);
  }
}

// A 50 x 50 picture drawn at (x, y) touches the box (x - 2, y - 2, 55, 55).
const ChangeCase kChanges[] = {
    {"UnchangedFrameRedrawsNothing",
     {sky(), {quad(&kBall, 100, 100, 50, 50)}},
     {sky(), {quad(&kBall, 100, 100, 50, 50)}},
     false,
     false,
     {}},
    {"UnchangedFrameShownWholeWhenAsked",
     {sky(), {quad(&kBall, 100, 100, 50, 50)}},
     {sky(), {quad(&kBall, 100, 100, 50, 50)}},
     true,
     true,
     {}},
    {"MovedSpriteRedrawsWhereItIsAndWhereItWas",
     {sky(), {quad(&kBall, 100, 100, 50, 50)}},
     {sky(), {quad(&kBall, 400, 300, 50, 50)}},
     false,
     false,
     {{398, 298, 55, 55}, {98, 98, 55, 55}}},
    {"OverlappingBoxesMergeIntoOne",
     {sky(), {quad(&kBall, 100, 100, 50, 50)}},
     {sky(), {quad(&kBall, 110, 100, 50, 50)}},
     false,
     false,
     {{98, 98, 65, 55}}},
    {"CloseBoxesMergeWhenTheirUnionCostsLittleMore",
     {sky(), {quad(&kBall, 100, 100, 100, 100)}},
     {sky(), {quad(&kBall, 210, 100, 100, 100)}},
     false,
     false,
     {{98, 98, 215, 105}}},
    {"TintChangeRedrawsTheSpriteOnly",
     {sky(), {quad(&kBall, 100, 100, 50, 50, 0xffffffffu)}},
     {sky(), {quad(&kBall, 100, 100, 50, 50, 0xffffff80u)}},
     false,
     false,
     {{98, 98, 55, 55}}},
    {"NewItemRedrawsItsBox", {sky()}, {sky(), {quad(&kBall, 100, 100, 50, 50)}}, false, false, {{98, 98, 55, 55}}},
    {"GoneItemRedrawsWhereItWas", {sky(), {quad(&kBall, 100, 100, 50, 50)}}, {sky()}, false, false, {{98, 98, 55, 55}}},
    {"BoxesAreClippedToTheTarget",
     {sky(), {quad(&kBall, -20, 780, 50, 50)}},
     {sky(), {quad(&kBall, -20, 770, 50, 50)}},
     false,
     false,
     {{0, 768, 33, 32}}},
    {"ChangesOffTheTargetRedrawNothing",
     {sky(), {quad(&kBall, 1200, 100, 50, 50)}},
     {sky(), {quad(&kBall, 1300, 100, 50, 50)}},
     false,
     false,
     {}},
    {"TurnedSpriteRedrawsItsTurnedBox",
     {sky(), {quad(&kBall, 100, 100, 100, 100)}},
     {sky(), {quad(&kBall, 100, 100, 100, 100, 0xffffffffu, 45)}},
     false,
     false,
     {{77, 77, 147, 147}}},
    {"FullScreenChangeIsDrawnWhole", {sky()}, {{quad(&kCover, 0, 0, kWidth, kHeight, 0x000000ffu)}}, false, true, {}},
    {"MoreThanHalfTheTargetIsDrawnWhole",
     {sky(), {quad(&kBall, 0, 0, 600, 700)}},
     {sky(), {quad(&kBall, 0, 0, 600, 700, 0xff0000ffu)}},
     false,
     true,
     {}},
    {"ThirtyThreeRegionsAreDrawnWhole", scattered(33, 0xffffffffu), scattered(33, 0xff0000ffu), false, true, {}},
};

// The case name becomes part of the test's name, so it must be unique within its table and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, DirtyRegionsChanges, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return info.param.name; });

// Thirty-two are still drawn apart: one 9 x 9 box a picture, none merged.
TEST(DirtyRegions, ThirtyTwoRegionsAreDrawnApart) {
  DirtyRegions r;
  noteFrame(r, scattered(32, 0xffffffffu));
  r.findChanges(kWidth, kHeight, true);
  r.frameShown();
  // Only the tint differs, so each picture's old and new boxes coincide and give one region, not
  // two. The sky is unchanged and adds none.
  noteFrame(r, scattered(32, 0xff0000ffu));
  ASSERT_FALSE(r.findChanges(kWidth, kHeight, false));
  ASSERT_EQ(r.regions().size(), 32u);
  for (const PixelBox& b : r.regions()) {
    EXPECT_EQ(b.w, 9);
    EXPECT_EQ(b.h, 9);
  }
}

TEST(DirtyRegions, ItemBoxesHoldEveryDrawOfTheItem) {
  DirtyRegions r;
  // The empty first item must give an empty box. The second item's draws have boxes from (98, 98)
  // to (153, 153) and from (298, 198) to (313, 213), which together span 215 x 115.
  noteFrame(r, {{}, {quad(&kBall, 100, 100, 50, 50), quad(&kBall, 300, 200, 10, 10)}});
  EXPECT_TRUE(r.itemBox(0).empty());
  EXPECT_EQ(r.itemBox(1), (PixelBox{98, 98, 215, 115}));
}

// Boxes are half-open: one ending at x = 10 and one starting there share no pixel and do not meet.
// A zero or negative side makes a box empty; an empty box meets nothing and adds nothing to a
// union.
struct BoxCase {
  std::string name;
  PixelBox a, b;
  bool meet;
  PixelBox clipped;  // when they meet
  PixelBox united;
};

class DirtyRegionsBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(DirtyRegionsBoxes, MeetClipAndUniteAsSdlDoes) {
  const BoxCase& c = GetParam();
  // Starts as a non-empty box so that the check for boxes that don't meet fails if clipBox leaves
  // its output untouched.
  PixelBox clipped{7, 7, 7, 7};
  EXPECT_EQ(boxesMeet(c.a, c.b), c.meet);
  EXPECT_EQ(clipBox(c.a, c.b, clipped), c.meet);
  if (c.meet) {
    EXPECT_EQ(clipped, c.clipped);
  } else {
    EXPECT_TRUE(clipped.empty());
  }
  EXPECT_EQ(unionBox(c.a, c.b), c.united);
}

const BoxCase kBoxes[] = {
    {"Overlapping", {0, 0, 10, 10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}, {0, 0, 15, 15}},
    {"Nested", {0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}, {0, 0, 10, 10}},
    {"EdgesTouching", {0, 0, 10, 10}, {10, 0, 10, 10}, false, {}, {0, 0, 20, 10}},
    {"Apart", {0, 0, 10, 10}, {20, 30, 5, 5}, false, {}, {0, 0, 25, 35}},
    {"FirstEmpty", {3, 3, 0, 10}, {20, 30, 5, 5}, false, {}, {20, 30, 5, 5}},
    {"SecondEmpty", {0, 0, 10, 10}, {4, 4, 5, -1}, false, {}, {0, 0, 10, 10}},
    {"BothEmpty", {3, 3, 0, 0}, {4, 4, 0, 0}, false, {}, {0, 0, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DirtyRegionsBoxes, ::testing::ValuesIn(kBoxes),
                         [](const auto& info) { return info.param.name; });

// A fade: a cover whose alpha changes over a background that holds still.
Frame fade(uint32_t coverColour, uint32_t skyColour = 0xffffffffu) {
  return {{quad(&kSky, 0, 0, kWidth, kHeight, skyColour)},
          {quad(&kBall, 100, 100, 50, 50)},
          {quad(&kCover, 0, 0, kWidth, kHeight, coverColour)}};
}

TEST(DirtyRegions, KeepsTheUnchangedStartOfAFrame) {
  DirtyRegions r;
  noteFrame(r, fade(0x00000040u));
  EXPECT_EQ(r.itemsToKeep(), 0u) << "no last frame: nothing held still";
  r.frameShown();
  // Only the cover's alpha differs from the shown frame, so the unchanged run from the start is
  // two items long and ends before the cover.
  noteFrame(r, fade(0x00000080u));
  EXPECT_EQ(r.itemsToKeep(), 2u) << "the background and the ball held still";
  r.keepStill(2);
  EXPECT_EQ(r.stillDraws().size(), 2u);
  r.frameShown();
  // The alpha changes once more, but the kept picture covers only the two items beneath the cover,
  // so it still matches.
  noteFrame(r, fade(0x000000c0u));
  EXPECT_EQ(r.itemsInStill(), 2u) << "the next frame starts from the kept picture";
  r.frameShown();
  // The cover now holds still and the sky changes. Because only an unbroken run from the first
  // item counts, the unchanged ball and cover behind it can't be kept.
  noteFrame(r, fade(0x000000c0u, 0xff0000ffu));
  EXPECT_EQ(r.itemsInStill(), 0u) << "the background changed";
  EXPECT_EQ(r.itemsToKeep(), 0u) << "nothing at the start held still";
}

TEST(DirtyRegions, NothingIsKeptWhenNothingChangedAfterIt) {
  DirtyRegions r;
  noteFrame(r, fade(0x00000040u));
  r.frameShown();
  // All three items match, yet the answer is zero, not three: a kept picture is wanted only when
  // something after it changed.
  noteFrame(r, fade(0x00000040u));
  EXPECT_EQ(r.itemsToKeep(), 0u);
}

// The kept draws stand for items only when they end where an item ends.
TEST(DirtyRegions, KeptDrawsMustEndWithAnItem) {
  const DrawnQuad a = quad(&kSky, 0, 0, kWidth, kHeight), b = quad(&kBall, 100, 100, 50, 50),
                  c = quad(&kBall, 300, 300, 50, 50), cover = quad(&kCover, 0, 0, kWidth, kHeight, 0x00000040u);
  DirtyRegions r;
  noteFrame(r, {{a}, {b, c}, {cover}});
  r.frameShown();
  noteFrame(r, {{a}, {b, c}, {quad(&kCover, 0, 0, kWidth, kHeight, 0x00000080u)}});
  ASSERT_EQ(r.itemsToKeep(), 2u);
  // Fewer items may be kept than itemsToKeep offers. This leaves a single kept draw, whose end can
  // then fall inside or at the end of the first item below.
  r.keepStill(1);  // the background alone
  r.frameShown();
  // The kept draw matches the first draw here, but the first item goes on with the ball, so the
  // picture would stand for half an item and counts for none.
  noteFrame(r, {{a, b}, {c}, {cover}});
  EXPECT_EQ(r.itemsInStill(), 0u);
  r.frameShown();
  // The first item is the background alone again, so the kept draw ends with it. The mismatch in
  // the frame before did not discard the kept picture.
  noteFrame(r, {{a}, {b}, {c}, {cover}});
  EXPECT_EQ(r.itemsInStill(), 1u);
  // Dropping takes effect at once, for the frame already noted, without noting it again.
  r.dropStill();
  EXPECT_EQ(r.itemsInStill(), 0u);
}

}  // namespace
