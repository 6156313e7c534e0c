// UI rectangles on the reference canvas, button clicks and scene-bound actions.

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/camera.h"
#include "engine/engine.h"
#include "engine/platform/input.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/resources/scene_file.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "core_support.h"

using namespace eng;

namespace {

// A component a button can be bound to.
class ClickProbe : public Component {
 public:
  // The arguments in the order of the calls, so tests can check both the count and the sequence.
  std::vector<int> hits;
  int plain = 0;
  void hit(int n) { hits.push_back(n); }
  void poke() { ++plain; }
};

// Makes the two methods callable from binding strings by name, one with an int argument and one
// without.
void registerProbe() {
  Registry::instance().add<ClickProbe>("ClickProbe", [](TypeBuilder<ClickProbe>& t) {
    t.method("hit", &ClickProbe::hit).method("poke", &ClickProbe::poke);
  });
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Engine types and the probe are registered before a scene exists, because scene files and
    // bindings look types up by name.
    registerEngineComponents();
    registerProbe();
    engine_ = std::make_unique<Engine>(coretest::testConfig());
    // The engine owns the scene; the fixture only keeps a pointer to it.
    scene_ = &engine_->newEmptyScene(0);
    // Half the 2048 x 1536 reference canvas on each side, so one reference pixel is half a screen
    // pixel in the tests that keep this size.
    engine_->camera().setScreenSize(1024, 768);
  }
  // A 400 x 200 reference-pixel button at the centre: 200 x 100 px, (412, 334) to (612, 434).
  Button* button(const std::string& name = "btn", const std::string& onClick = "") {
    Object* o = scene_->createObject(name);
    auto* r = o->addComponent<UIRect>();
    r->sizeDelta = {400, 200};
    auto* b = o->addComponent<Button>();
    // Only stored as text here; the bindings are resolved when the button starts, in a later
    // frame. A test may therefore still add their targets after this call.
    b->onClick = onClick;
    return b;
  }
  void frame() { engine_->step(); }
  // Press at `a` in one frame, release at `b` two frames later.
  void tap(Vec2 a, Vec2 b) {
    // Each change of the pointer gets a frame of its own, so the button sees press, move and
    // release one after the other.
    engine_->input().press(a);
    frame();
    engine_->input().move(b);
    frame();
    engine_->input().release(b);
    frame();
    frame();
  }

  std::unique_ptr<Engine> engine_;
  Scene* scene_ = nullptr;
};

struct ClickCase {
  const char* name;
  Vec2 press, release;
  // Three separate ways to make a button unusable: its own flag, the component's enabled state and
  // the object's active state.
  bool interactable = true, enabled = true, active = true;
  int clicks;
};

// gtest finds this by its argument type and prints the name of the case instead of its raw bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ButtonClicks : public UiTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClicks, ClickNeedsPressAndReleaseInsideOnAUsableButton) {
  const ClickCase& c = GetParam();
  Button* b = button();
  int clicks = 0;
  b->addListener([&] { ++clicks; });
  b->interactable = c.interactable;
  b->setEnabled(c.enabled);
  b->object().setActive(c.active);
  // The first frame runs in here, after the flags were set, so the button starts in the state
  // under test.
  tap(c.press, c.release);
  EXPECT_EQ(clicks, c.clicks);
}

// The button covers x 412 to 612 and y 334 to 434. "OnTheEdge" presses on one corner and releases
// on the opposite one, and both still count as inside.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonClicks,
                         ::testing::Values(ClickCase{"InsideInside", {500, 380}, {600, 430}, true, true, true, 1},
                                           ClickCase{"InsideOutside", {500, 380}, {700, 380}, true, true, true, 0},
                                           ClickCase{"OutsideInside", {300, 380}, {500, 380}, true, true, true, 0},
                                           ClickCase{"OnTheEdge", {412, 334}, {612, 434}, true, true, true, 1},
                                           ClickCase{"NotInteractable", {500, 380}, {500, 380}, false, true, true, 0},
                                           ClickCase{"Disabled", {500, 380}, {500, 380}, true, false, true, 0},
                                           ClickCase{"Inactive", {500, 380}, {500, 380}, true, true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, QuickTapWithinOneFrameClicksOnce) {
  Button* b = button();
  int clicks = 0;
  b->addListener([&] { ++clicks; });
  // Lets the button start before the tap, so only the handling of the pointer is under test.
  frame();
  engine_->input().press({512, 384});
  // No frame runs between press and release, so the button never sees a frame in which the pointer
  // is simply held.
  engine_->input().release({512, 384});
  // Runs more frames than a click needs, to show that the tap is not counted again later.
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, CanceledTouchDoesNotClick) {
  Button* b = button();
  int clicks = 0;
  b->addListener([&] { ++clicks; });
  engine_->input().press({512, 384});
  // The press must have reached the button before the cancel; otherwise there would be no started
  // click to call off.
  frame();
  engine_->input().cancel();
  frame();
  frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, ListenersRunInOrderAndRemovingThemKeepsSceneBindings) {
  Object* target = scene_->createObject("Target");
  auto* probe = target->addComponent<ClickProbe>();
  Button* b = button("btn", "Target:ClickProbe.poke()");
  std::string order;
  b->addListener([&] { order += "a"; });
  b->addListener([&] { order += "b"; });
  tap({512, 384}, {512, 384});
  EXPECT_EQ(order, "ab");
  EXPECT_EQ(probe->plain, 1);
  // Drops only the listeners added in code. The binding from onClick stays, so the next tap raises
  // plain to 2 and boundCount is still 1.
  b->removeAllListeners();
  EXPECT_EQ(b->listenerCount(), 0u);
  b->addListener([&] { order += "c"; });
  tap({512, 384}, {512, 384});
  // The second tap added only "c"; had the old listeners stayed, this would read "ababc".
  EXPECT_EQ(order, "abc");
  EXPECT_EQ(probe->plain, 2);
  EXPECT_EQ(b->boundCount(), 1u);
}

TEST_F(UiTest, BindingsCallRegisteredMethodsWithTheirArguments) {
  Object* holder = scene_->createObject("Holder");
  Object* target = scene_->createObject("Target", holder);
  target->setActive(false);  // bindings reach inactive objects by path
  auto* far = target->addComponent<ClickProbe>();
  // Bindings are separated by semicolons, and spaces around them or the argument don't matter.
  // Nothing before the colon means the button's own object, and a method without an argument may
  // be written without parentheses.
  Button* b = button("btn", "Holder/Target:ClickProbe.hit(7) ; :ClickProbe.hit( -3 );:ClickProbe.poke");
  // Added after the button but before the first frame, in time for the bindings that look for it
  // there.
  auto* own = b->object().addComponent<ClickProbe>();
  LogCapture cap;
  tap({512, 384}, {512, 384});
  EXPECT_EQ(far->hits, std::vector<int>{7});
  EXPECT_EQ(own->hits, std::vector<int>{-3});
  EXPECT_EQ(own->plain, 1);
  // Calling a method on an inactive object is not an error and logs nothing.
  EXPECT_TRUE(cap.lines().empty());
}

struct BadBinding {
  const char* name;
  const char* binding;
  // Must occur in the log line, so that the message names the part of the binding that is wrong.
  const char* logPart;
};

void PrintTo(const BadBinding& c, std::ostream* os) { *os << c.name; }

class ButtonBindingErrors : public UiTest, public ::testing::WithParamInterface<BadBinding> {};

// The bad binding comes first and a good one after it, so the test fails if the first error stops
// the rest from being read.
TEST_P(ButtonBindingErrors, BadBindingLogsOneLineAndTheOthersStillWork) {
  Object* target = scene_->createObject("Target");
  auto* probe = target->addComponent<ClickProbe>();
  Button* b = button("btn", std::string(GetParam().binding) + ";Target:ClickProbe.hit(1)");
  LogCapture cap;
  tap({512, 384}, {512, 384});
  EXPECT_EQ(probe->hits, std::vector<int>{1});
  // One line in total, although several frames and a click go by: the error is not logged again on
  // use.
  ASSERT_EQ(cap.lines().size(), 1u);
  EXPECT_NE(cap.lines()[0].find(GetParam().logPart), std::string::npos) << cap.lines()[0];
  EXPECT_NE(cap.lines()[0].find("btn"), std::string::npos) << cap.lines()[0];
  (void)b;
}

// "TypeNotOnObject" names a registered type and an existing object, the button itself, which has
// no ClickProbe. "NotACall" lacks the dot between type and method.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonBindingErrors,
                         ::testing::Values(BadBinding{"NoObject", "Nowhere:ClickProbe.hit(2)", "Nowhere"},
                                           BadBinding{"NoType", "Target:Ghost.hit(2)", "Ghost"},
                                           BadBinding{"NoMethod", "Target:ClickProbe.jump(2)", "jump"},
                                           BadBinding{"TypeNotOnObject", "btn:ClickProbe.hit(2)", "ClickProbe"},
                                           BadBinding{"NotACall", "Target:hit", "Target:hit"},
                                           BadBinding{"Unclosed", "Target:ClickProbe.hit(2", "parenthesis"},
                                           BadBinding{"BadArgument", "Target:ClickProbe.hit(two)", "two"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, DestroyedTargetIsSkippedQuietly) {
  Object* target = scene_->createObject("Target");
  target->addComponent<ClickProbe>();
  Button* b = button("btn", "Target:ClickProbe.hit(1)");
  frame();  // bindings are resolved when the button starts
  // The binding has already found its target by now. A target that disappears later is skipped
  // without a word, unlike one that was never there, which logs an error.
  scene_->destroy(target);
  LogCapture cap;
  tap({512, 384}, {512, 384});
  EXPECT_TRUE(cap.lines().empty());
  (void)b;
}

// Down calls hit(1) and up calls hit(0), so the list of hits shows the order and number of both.
TEST_F(UiTest, PointerDownAndUpBindingsFollowAHold) {
  Object* target = scene_->createObject("Target");
  auto* probe = target->addComponent<ClickProbe>();
  Button* b = button();
  b->onPointerDown = "Target:ClickProbe.hit(1)";
  b->onPointerUp = "Target:ClickProbe.hit(0)";
  engine_->input().press({512, 384});
  frame();
  EXPECT_EQ(probe->hits, std::vector<int>{1});
  frame();
  engine_->input().move({900, 384});  // leaving the button ends the hold
  frame();
  EXPECT_EQ(probe->hits, (std::vector<int>{1, 0}));
  // Coming back with the pointer still down neither starts a new hold nor leads to another "up" on
  // release.
  engine_->input().move({512, 384});
  frame();
  engine_->input().release({512, 384});
  frame();
  EXPECT_EQ(probe->hits, (std::vector<int>{1, 0}));  // once per press
  // A new press starts afresh and adds one more pair.
  tap({512, 384}, {512, 384});
  EXPECT_EQ(probe->hits, (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(UiTest, ActionThatDestroysItsOwnButtonIsSafe) {
  Button* b = button();
  // Taken before the tap, so the listener needs only the object and not the button it is about to
  // destroy.
  Object* self = &b->object();
  int clicks = 0;
  b->addListener([&] {
    ++clicks;
    scene_->destroy(self);
  });
  tap({512, 384}, {512, 384});
  // Falls on the place where the button was; the count must stay at 1.
  tap({512, 384}, {512, 384});
  EXPECT_EQ(clicks, 1);
}

// --- rectangles ---------------------------------------------------------------

struct RectCase {
  const char* name;
  int w, h;
  // In reference pixels, with y pointing up. The anchor is a fraction of the canvas, (0,0) at the
  // bottom left and (1,1) at the top right, and pos moves the rectangle's centre away from it.
  Vec2 anchor, pos, size;
  bool stretch;
  // In screen pixels from the top left with y pointing down: in "OffsetUp" pos y is 300, so the
  // top edge is 768 - 300 - 50 = 418.
  UIRect::ScreenRect want;
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

class UiRects : public UiTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(UiRects, ScreenRectScalesTheReferenceCanvasToFit) {
  const RectCase& c = GetParam();
  engine_->camera().setScreenSize(c.w, c.h);
  Object* o = scene_->createObject("r");
  auto* r = o->addComponent<UIRect>();
  r->anchor = c.anchor;
  r->anchoredPosition = c.pos;
  r->sizeDelta = c.size;
  r->stretch = c.stretch;
  // Worked out on request from the current screen size; no frame has to run first.
  UIRect::ScreenRect s = r->screenRect();
  EXPECT_NEAR(s.x, c.want.x, 0.01f);
  EXPECT_NEAR(s.y, c.want.y, 0.01f);
  EXPECT_NEAR(s.w, c.want.w, 0.01f);
  EXPECT_NEAR(s.h, c.want.h, 0.01f);
  EXPECT_TRUE(r->containsScreenPoint({s.x + s.w / 2, s.y + s.h / 2}));
  // One pixel left of the edge is already outside.
  EXPECT_FALSE(r->containsScreenPoint({s.x - 1, s.y + s.h / 2}));
}

// On 1920 x 1080 the scale is 1080 / 1536 = 0.703125, so 200 becomes 140.625. When stretched, size
// is added to the full canvas: 2048 - 48 = 2000, with 24 left over on each side.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiRects,
    ::testing::Values(
        // Reference size: one reference pixel is one screen pixel.
        RectCase{"Centre", 2048, 1536, {0.5f, 0.5f}, {0, 0}, {200, 100}, false, {924, 718, 200, 100}},
        RectCase{"OffsetUp", 2048, 1536, {0.5f, 0.5f}, {100, 300}, {200, 100}, false, {1024, 418, 200, 100}},
        RectCase{"Half", 1024, 768, {0.5f, 0.5f}, {100, 300}, {200, 100}, false, {512, 209, 100, 50}},
        // 16:9: the height decides the scale; a corner anchor reaches into the margin.
        RectCase{"WideCentre", 1920, 1080, {0.5f, 0.5f}, {0, 0}, {1536, 1536}, false, {420, 0, 1080, 1080}},
        RectCase{"WideBottomLeft",
                 1920,
                 1080,
                 {0, 0},
                 {100, 100},
                 {200, 200},
                 false,
                 {0, 1080 - 140.625f, 140.625f, 140.625f}},
        RectCase{"WideTopRight",
                 1920,
                 1080,
                 {1, 1},
                 {-100, -100},
                 {200, 200},
                 false,
                 {1920 - 140.625f, 0, 140.625f, 140.625f}},
        RectCase{"StretchCoversTheScreen", 1920, 1080, {0.5f, 0.5f}, {0, 0}, {0, 0}, true, {0, 0, 1920, 1080}},
        RectCase{"StretchWithMargin", 2048, 1536, {0.5f, 0.5f}, {0, 0}, {-48, -36}, true, {24, 18, 2000, 1500}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, NestedRectHangsFromItsParent) {
  engine_->camera().setScreenSize(2048, 1536);
  Object* panel = scene_->createObject("panel");
  auto* pr = panel->addComponent<UIRect>();
  pr->anchoredPosition = {400, 0};
  pr->sizeDelta = {600, 400};  // x 1124..1724, y 568..968
  Object* child = scene_->createObject("bar", panel);
  auto* cr = child->addComponent<UIRect>();
  cr->anchor = {0, 1};  // the panel's top-left corner
  cr->anchoredPosition = {50, -25};
  cr->sizeDelta = {100, 50};
  // The anchor is the panel's corner at (1124, 568). The offset puts the centre at (1174, 593),
  // since y points up, and half of 100 x 50 leads back to that corner.
  UIRect::ScreenRect s = cr->screenRect();
  EXPECT_NEAR(s.x, 1124, 0.01f);
  EXPECT_NEAR(s.y, 568, 0.01f);
  EXPECT_NEAR(s.w, 100, 0.01f);
  EXPECT_NEAR(s.h, 50, 0.01f);
}

}  // namespace

namespace {

// --- scene files ----------------------------------------------------------------

class UiSceneFile : public UiTest {
 protected:
  bool load(const std::string& body, SceneLoadError* err) {
    return loadSceneText("<scene number=\"5\">\n" + body + "\n</scene>\n", "scenes/scene5.xml", *scene_, err);
  }
};

TEST_F(UiSceneFile, WidgetFieldsReadFromTheSceneFile) {
  SceneLoadError err;
  ASSERT_TRUE(load(R"xml(<object name="Panel">
      <UIRect anchor="0 1" anchoredPosition="120 -120" sizeDelta="170 170" stretch="false"/>
      <Image color="#ff800080" fillMethod="Radial" fillAmount="0.25" order="7"/>
      <Text text="Hold" fontSize="48" align="Left" color="1 1 1 1" order="8" enabled="false"/>
      <Button onClick="Panel:ClickProbe.hit(4)" onPointerDown=":ClickProbe.poke()" interactable="false"/>
      <ClickProbe/>
      <SpriteRenderer sortingOrder="-10" color="1 1 1 0.5"/>
    </object>)xml",
                   &err))
      << err.text();
  Object* o = scene_->find("Panel");
  ASSERT_NE(o, nullptr);
  auto* rect = o->getComponent<UIRect>();
  EXPECT_EQ(rect->anchor, Vec2(0, 1));
  EXPECT_EQ(rect->sizeDelta, Vec2(170, 170));
  auto* img = o->getComponent<Image>();
  EXPECT_EQ(img->fillMethod, Image::Fill::Radial);
  EXPECT_FLOAT_EQ(img->fillAmount, 0.25f);
  EXPECT_EQ(img->order, 7);
  // The last two hex digits are the alpha: 80 is 128 of 255. Colours may also be given as four
  // numbers, as Text does above.
  EXPECT_NEAR(img->color.a, 128 / 255.0f, 1e-3);
  auto* text = o->getComponent<Text>();
  EXPECT_EQ(text->text, "Hold");
  EXPECT_EQ(text->align, Text::Align::Left);
  EXPECT_FALSE(text->enabled());
  auto* b = o->getComponent<Button>();
  EXPECT_FALSE(b->interactable);
  // The field keeps the text as written; loading alone calls nothing.
  EXPECT_EQ(b->onClick, "Panel:ClickProbe.hit(4)");
  EXPECT_EQ(o->getComponent<SpriteRenderer>()->sortingOrder, -10);
}

TEST_F(UiSceneFile, BadEnumValueIsAnErrorOfItsLine) {
  SceneLoadError err;
  EXPECT_FALSE(load("<object name=\"A\">\n<Image fillMethod=\"Diagonal\"/>\n</object>", &err));
  EXPECT_EQ(err.line, 3);
  EXPECT_NE(err.message.find("Diagonal"), std::string::npos) << err.text();
  EXPECT_FALSE(load("<object name=\"B\">\n<Text align=\"Middle\"/>\n</object>", &err));
  // The same error object is used again, so the second failure must replace the first message.
  EXPECT_NE(err.message.find("Middle"), std::string::npos) << err.text();
  // A was read before the bad value turned up, yet nothing of it stays; findAny would find it even
  // if it were inactive.
  EXPECT_EQ(scene_->findAny("A"), nullptr);
}

}  // namespace

namespace {

// A small button answers a finger-sized press where the density is known:
// the 200 x 100 px button at 1024 x 768 is 1.27 x 0.64 cm at 400 pixels per
// inch; with minTouchCm 1.5 it answers in 236 x 236 px around its centre.
struct TouchCase {
  const char* name;
  // A ppi of 0 stands for an unknown density and a minCm of 0 for no minimum; either way the plain
  // rectangle decides.
  float ppi, minCm;
  Vec2 press;
  int clicks;
};
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

class ButtonTouchSize : public UiTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(ButtonTouchSize, AnswersInAtLeastTheMinimumAroundItsRectangle) {
  const TouchCase& c = GetParam();
  engine_->camera().setPixelsPerInch(c.ppi);
  Button* b = button();
  b->minTouchCm = c.minCm;
  int clicks = 0;
  b->addListener([&] { ++clicks; });
  tap(c.press, c.press);
  EXPECT_EQ(clicks, c.clicks);
}

// At 400 ppi, 1.5 / 2.54 * 400 = 236 px, so the button answers for y from 266 to 502: 460 clicks
// and 505 does not. At 200 ppi the reach is 59 px from the centre, up to 443, which takes in 441,
// while x still ends at 612.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonTouchSize,
                         ::testing::Values(TouchCase{"BelowTheRectWithTheMinimum", 400, 1.5f, {512, 460}, 1},
                                           TouchCase{"BeyondTheMinimum", 400, 1.5f, {512, 505}, 0},
                                           // At 200 ppi 1.5 cm is 118 px: only the 100 px side grows.
                                           TouchCase{"ShortSideGrows", 200, 1.5f, {512, 441}, 1},
                                           TouchCase{"LongSideStays", 200, 1.5f, {616, 384}, 0},
                                           TouchCase{"DensityUnknown", 0, 1.5f, {512, 460}, 0},
                                           TouchCase{"NoMinimum", 400, 0, {512, 460}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ScreenPlace: the scene's place at 4:3, the wide or tall place at its
// shape, a mix in between, and the scene's place again back at 4:3.
TEST_F(UiSceneFile, ScreenPlaceFollowsTheScreensShape) {
  SceneLoadError err;
  ASSERT_TRUE(load(R"xml(<object name="Logo" position="4 5 0" scale="1 1 1">
      <ScreenPlace wideAspect="2" tallAspect="0.5" wide="position 8 5 0" tall="position 0 10 0; scale 2 2 1"/>
    </object>
    <object name="Tile">
      <UIRect anchor="0.5 0.5" anchoredPosition="100 0" sizeDelta="300 300"/>
      <ScreenPlace tallAspect="0.5" tall="anchoredPosition -100 800; sizeDelta 500 500"/>
    </object>
    <object name="Toy" position="1 1 0">
      <ScreenPlace once="true" wideAspect="2" wide="position 3 1 0"/>
    </object>)xml",
                   &err))
      << err.text();
  Object* logo = scene_->find("Logo");
  UIRect* tile = scene_->find("Tile")->getComponent<UIRect>();
  Object* toy = scene_->find("Toy");
  EXPECT_EQ(logo->localPosition(), Vec3(4, 5, 0));  // 1024 x 768: as the scene says
  EXPECT_EQ(tile->sizeDelta, Vec2(300, 300));

  engine_->camera().setScreenSize(1600, 800);  // 2:1, the wide place whole
  frame();
  EXPECT_EQ(logo->localPosition(), Vec3(8, 5, 0));
  // The wide place names only a position, so the scale stays as the scene has it.
  EXPECT_EQ(logo->localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(tile->sizeDelta, Vec2(300, 300));      // no wide place given
  EXPECT_EQ(toy->localPosition(), Vec3(1, 1, 0));  // once: only as it woke

  engine_->camera().setScreenSize(800, 1000);  // 0.8: (4/3 - 0.8) / (4/3 - 0.5) = 0.64 of the way
  frame();
  // Each value is mixed by itself from the scene's place towards the tall one: x 4 to 0 gives
  // 1.44, y 5 to 10 gives 8.2, scale 1 to 2 gives 1.64.
  EXPECT_NEAR(logo->localPosition().x, 4 * 0.36f, 1e-4);
  EXPECT_NEAR(logo->localPosition().y, 5 + 5 * 0.64f, 1e-4);
  EXPECT_NEAR(logo->localScale().x, 1.64f, 1e-4);
  EXPECT_NEAR(tile->anchoredPosition.y, 800 * 0.64f, 1e-3);

  engine_->camera().setScreenSize(2048, 1536);  // 4:3 again
  frame();
  // Exactly equal, with no tolerance: the place is taken from the scene's own values again and not
  // worked back from the mixed ones.
  EXPECT_EQ(logo->localPosition(), Vec3(4, 5, 0));
  EXPECT_EQ(logo->localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(tile->anchoredPosition, Vec2(100, 0));
  EXPECT_EQ(tile->sizeDelta, Vec2(300, 300));
}

TEST_F(UiSceneFile, ABadScreenPlaceIsOneLineAndTheSceneKeepsItsPlace) {
  SceneLoadError err;
  // The faulty text is inside a plain string field, so the file itself still loads.
  ASSERT_TRUE(load(R"xml(<object name="A" position="1 2 0">
      <ScreenPlace wideAspect="2" wide="position 8 5; spin 3"/>
    </object>)xml",
                   &err))
      << err.text();
  engine_->camera().setScreenSize(1600, 800);
  frame();
  // The position before the faulty part is not used either; at this 2:1 shape it would have moved
  // A to x 8.
  EXPECT_EQ(scene_->find("A")->localPosition(), Vec3(1, 2, 0));
}

}  // namespace
