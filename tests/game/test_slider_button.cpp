// The hold gate of the parents' zone: how its counter fills and drains, the
// frame on which it opens its scene, the fill that lags one frame, the "Hold"
// text, and the whole gate driven by a finger through its button.

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/platform/input.h"
#include "engine/core/log.h"
#include "engine/data/push.h"
#include "engine/ui/ui.h"
#include "game/register.h"
#include "game/shell/slider_button.h"
#include "shell_scenes.h"
#include "tap_rhythms.h"
#include "headless_config.h"
#include "test_paths.h"

namespace {

using game::HoldFrame;
using game::holdStep;
using game::SliderButton;

TEST(HoldCounter, ATapStartsAtOneTenthAndDrainsWithTheTextShownUntilEmpty) {
  const float dt = 1.0f / 60.0f;
  float c = 0;
  bool wasHeld = false;
  HoldFrame f = holdStep(c, wasHeld, dt, true);
  EXPECT_FLOAT_EQ(c, 0.2f + dt);
  EXPECT_EQ(f.text, HoldFrame::Text::Show);
  EXPECT_EQ(f.whole, 0);
  EXPECT_FALSE(f.full);

  // Let go: quick to 0.2, then a third of that speed; the text is hidden only
  // on the first frame that finds the counter at 0 or below.
  int frames = 0;
  for (f = holdStep(c, wasHeld, dt, false); f.text != HoldFrame::Text::Hide; f = holdStep(c, wasHeld, dt, false)) {
    ASSERT_LT(++frames, 1000);
    EXPECT_FALSE(f.held);
  }
  EXPECT_LE(c, 0.0f);
  // One frame back to 0.2, then 0.2 / (1/3 per second) = 0.6 s.
  EXPECT_NEAR(frames * dt, dt + 0.6f, 2 * dt);
}

TEST(HoldCounter, DrainRatesAboveAndBelowOneTenth) {
  struct Case {
    float from, dt, to;
    HoldFrame::Text text;
  };
  const Case cases[] = {
      {1.5f, 0.1f, 1.4f, HoldFrame::Text::Show},     // 1 per second
      {0.2f, 0.1f, 0.1f, HoldFrame::Text::Show},     // 0.2 itself drains fast
      {0.15f, 0.3f, 0.05f, HoldFrame::Text::Keep},   // below: a third
      {0.01f, 0.3f, -0.09f, HoldFrame::Text::Keep},  // may end below 0
      {0.0f, 0.3f, 0.0f, HoldFrame::Text::Hide},     // empty: nothing changes
      {-0.09f, 0.3f, -0.09f, HoldFrame::Text::Hide},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.from);
    float c = k.from;
    bool wasHeld = false;
    HoldFrame f = holdStep(c, wasHeld, k.dt, false);
    EXPECT_NEAR(c, k.to, 1e-6f);
    EXPECT_EQ(f.text, k.text);
    EXPECT_FLOAT_EQ(f.fill, k.from * 0.5f);
  }
}

TEST(HoldCounter, AHeldFrameGoesOnAndAPressAfterAReleaseStartsAgainAtOneTenth) {
  struct Case {
    float from;
    bool wasHeld;
    float after;
  };
  // dt 0.25. Held on: the counter goes on unless it is at 0 or below. A new
  // press: 0.2 again, whatever the draining slider still shows.
  const Case cases[] = {
      {1.5f, true, 1.75f},  {0.1f, true, 0.35f},  {0.0f, true, 0.45f},  {-0.05f, true, 0.45f},
      {1.5f, false, 0.45f}, {0.1f, false, 0.45f}, {0.0f, false, 0.45f}, {-0.05f, false, 0.45f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.from << (k.wasHeld ? " held on" : " new press"));
    float c = k.from;
    bool wasHeld = k.wasHeld;
    HoldFrame f = holdStep(c, wasHeld, 0.25f, true);
    EXPECT_FLOAT_EQ(c, k.after);
    EXPECT_TRUE(wasHeld);
    EXPECT_FLOAT_EQ(f.fill, k.from * 0.5f) << "the fill still shows where the slider was";
  }
  float c = 1.5f;
  bool wasHeld = true;
  holdStep(c, wasHeld, 0.25f, false);
  EXPECT_FALSE(wasHeld) << "a released frame breaks the hold";
}

// No rhythm of taps opens a gate, however long it goes on and however much
// longer its presses are than its gaps; only one unbroken hold does.
using tap_rhythms::kTapRhythms;
using tap_rhythms::Rhythm;

TEST(HoldCounter, NoTapRhythmFillsTheCounterAndOneUnbrokenHoldDoes) {
  const float dt = 1.0f / 60.0f;
  for (const Rhythm& r : kTapRhythms) {
    SCOPED_TRACE(r.name);
    float c = 0;
    bool wasHeld = false;
    for (int frame = 0; frame < tap_rhythms::kFrames; ++frame) {
      const bool held = frame % (r.pressed + r.released) < r.pressed;
      ASSERT_FALSE(holdStep(c, wasHeld, dt, held).full) << "frame " << frame;
    }
  }
  float c = 0;
  bool wasHeld = false;
  int frames = 1;
  while (!holdStep(c, wasHeld, dt, true).full) ASSERT_LT(++frames, 200);
  EXPECT_NEAR(frames, 108, 1);  // 0.2 + 108 / 60 = 2.0
}

TEST(HoldCounter, FullOnTheFirstFrameWithWholePartTwoAndTheFillLagsOneFrame) {
  float c = 0;
  bool wasHeld = false;
  HoldFrame f;
  for (int frame = 1; frame <= 7; ++frame) {
    f = holdStep(c, wasHeld, 0.25f, true);
    ASSERT_FALSE(f.full) << frame;
    EXPECT_EQ(f.whole, int(0.2f + 0.25f * float(frame))) << frame;
  }
  const float before = c;  // 1.95
  f = holdStep(c, wasHeld, 0.25f, true);
  EXPECT_TRUE(f.full);
  EXPECT_EQ(f.whole, 2);
  EXPECT_FLOAT_EQ(f.fill, before * 0.5f);
  EXPECT_LT(f.fill, 1.0f);
  EXPECT_EQ(c, 0.0f);
}

TEST(HoldCounter, AFrameThatJumpsPastThreeOpensNothingAndTheCounterGoesOn) {
  float c = 1.9f;
  bool wasHeld = true;
  HoldFrame f = holdStep(c, wasHeld, 1.2f, true);
  EXPECT_EQ(f.whole, 3);
  EXPECT_FALSE(f.full);
  f = holdStep(c, wasHeld, 0.5f, true);
  EXPECT_FALSE(f.full);
  EXPECT_FLOAT_EQ(c, 3.6f);
}

// A menu-like scene with the gate: the slider picture, the "Hold" text and
// the button whose press and release are bound to the gate.
std::string gateScene(int target) {
  return "  <object name=\"Gate\">\n"
         "    <UIRect anchor=\"0.5 0.5\" sizeDelta=\"400 300\"/>\n"
         "    <Button onPointerDown=\":SliderButton.ParentZoneButtonDrag()\""
         " onPointerUp=\":SliderButton.ParentZoneDragButtonExit()\"/>\n"
         "    <SliderButton ParentSlider=\"Gate/Slider\" ParentZoneButton=\"Gate\" scene=\"" +
         std::to_string(target) +
         "\"/>\n"
         "    <object name=\"Slider\"><UIRect/><Image fillMethod=\"Horizontal\" fillAmount=\"0\"/></object>\n"
         "  </object>\n"
         "  <object name=\"Hold\"><UIRect/><Text text=\"Hold\" enabled=\"false\"/></object>\n";
}

class SliderGate : public ::testing::Test {
 protected:
  explicit SliderGate(float frameTime = 1.0f / 60.0f) : engine_(config(frameTime)) {
    game::registerGameComponents(engine_.registry());
    assets_.writeScene(1, gateScene(2));
    assets_.writeScene(2, "");
    assets_.writeScene(3, "");
    EXPECT_TRUE(engine_.loadSceneNow(1));
    engine_.step();
  }
  eng::EngineConfig config(float frameTime) {
    eng::EngineConfig c = assets_.config();
    c.fixedFrameTime = frameTime;
    return c;
  }
  SliderButton* gate() {
    eng::Object* o = engine_.scene().findAny("Gate");
    return o ? o->getComponent<SliderButton>() : nullptr;
  }
  bool holdShown() {
    eng::Object* o = engine_.scene().findAny("Hold");
    return o && o->getComponent<eng::Text>()->enabled();
  }
  float fill() { return engine_.scene().findPath("Gate/Slider")->getComponent<eng::Image>()->fillAmount; }
  const eng::Vec2 centre_{512, 384};  // inside the gate's rect on the 1024 x 768 test screen

  shell_test::AssetDir assets_;
  eng::Engine engine_;
};

TEST_F(SliderGate, HeldForLongEnoughOpensItsSceneAndATapOpensNothing) {
  // A tap: press and release.
  engine_.input().press(centre_);
  engine_.step();
  engine_.input().release(centre_);
  engine_.step();
  EXPECT_GT(gate()->counter(), 0.0f);
  EXPECT_TRUE(holdShown());
  for (int i = 0; i < 120; ++i) engine_.step();
  EXPECT_EQ(engine_.scene().number(), 1);
  EXPECT_LE(gate()->counter(), 0.0f);
  EXPECT_FALSE(holdShown());

  // A hold: about 1.8 s, every held frame logging the whole part.
  eng::LogCapture log;
  engine_.input().press(centre_);
  int frames = 0;
  while (engine_.scene().number() == 1 && frames < 200) {
    engine_.step();
    ++frames;
  }
  EXPECT_EQ(engine_.scene().number(), 2);
  EXPECT_NEAR(frames / 60.0f, 1.8f, 3 / 60.0f);
  EXPECT_GT(log.count("0"), 0u);
  EXPECT_EQ(log.count("1"), 60u);
  EXPECT_EQ(log.count("2"), 1u);
}

TEST_F(SliderGate, LeavingTheButtonLetsGoAndTheFillFollowsTheCounter) {
  engine_.input().press(centre_);
  for (int i = 0; i < 30; ++i) engine_.step();
  const float held = gate()->counter();
  EXPECT_TRUE(gate()->ParentZoneActivity);
  engine_.input().move({5, 5});  // off the button, still pressed
  engine_.step();
  EXPECT_FALSE(gate()->ParentZoneActivity);
  EXPECT_LT(gate()->counter(), held);
  engine_.step();
  const float c = gate()->counter();
  engine_.step();
  EXPECT_FLOAT_EQ(fill(), c * 0.5f) << "the fill shows the counter from before the frame";
}

TEST_F(SliderGate, NoRhythmOfTapsOnTheButtonOpensItsScene) {
  for (const Rhythm& r : kTapRhythms) {
    SCOPED_TRACE(r.name);
    for (int frame = 0; frame < tap_rhythms::kFrames; ++frame) {
      const int at = frame % (r.pressed + r.released);
      if (at == 0) engine_.input().press(centre_);
      if (at == r.pressed) engine_.input().release(centre_);
      engine_.step();
      ASSERT_EQ(engine_.scene().number(), 1) << "frame " << frame;
    }
    engine_.input().release(centre_);
    for (int i = 0; i < 120; ++i) engine_.step();
  }
}

class SliderGateQuarterFrames : public SliderGate {
 protected:
  SliderGateQuarterFrames() : SliderGate(0.25f) {}
};

TEST_F(SliderGateQuarterFrames, TheSceneChangesOnTheEighthHeldFrame) {
  gate()->ParentZoneActivity = true;
  for (int frame = 1; frame <= 7; ++frame) {
    engine_.step();
    ASSERT_EQ(engine_.scene().number(), 1) << frame;
  }
  engine_.step();
  EXPECT_EQ(engine_.scene().number(), 2);
}

TEST_F(SliderGate, TheSceneFieldDefaultsToTheGameScene) {
  EXPECT_EQ(SliderButton().scene, 3);
  EXPECT_EQ(gate()->scene, 2);
}

}  // namespace

namespace {

// The shipped menu: the gate in its corner leads to the parents' zone.
class ShippedMenuGate : public ::testing::Test {
 protected:
  static eng::EngineConfig config() { return test_paths::headlessConfig(9); }
  ShippedMenuGate() : engine_(config()) { game::registerGameComponents(engine_.registry()); }
  eng::Vec2 gateCentre() {
    auto r = engine_.scene().findPath("ParentsZone")->getComponent<eng::UIRect>()->screenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  eng::Engine engine_;
};

TEST_F(ShippedMenuGate, ATapStaysInTheMenuAndAHoldOpensTheParentsZone) {
  eng::LogCapture log;
  ASSERT_TRUE(engine_.loadSceneNow(1));
  engine_.step();
  auto* gate = engine_.scene().findPath("ParentsZone")->getComponent<SliderButton>();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->scene, 2);

  const eng::Vec2 at = gateCentre();
  engine_.input().press(at);
  engine_.step();
  engine_.input().release(at);
  for (int i = 0; i < 120; ++i) engine_.step();
  EXPECT_EQ(engine_.scene().number(), 1) << "a tap opens nothing";

  engine_.input().press(at);
  for (int i = 0; i < 115 && engine_.scene().number() == 1; ++i) engine_.step();
  EXPECT_EQ(engine_.scene().number(), 2);
  engine_.push().settle();
  EXPECT_EQ(log.count("ERROR: could not resolve the push-messaging client's prerequisites: 3"), 1u)
      << "the menu's push set-up ran once";
}

}  // namespace
