// ObjectAnimations: the order of the modes, the per-frame steps and their
// bounds, the swing's rocking range and the spin-shrink-fade of placed items.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "game/playfield/object_animations.h"
#include "headless_config.h"

namespace {

using game::ObjectAnimations;

// Signed z angle in degrees (-180, 180].
float signedZ(const eng::Object& o) {
  // A z of 350 becomes -10, while exactly 180 stays 180, so a small turn either way from zero
  // reads as a small number of that sign.
  float z = o.localEulerAngles().z;
  return z > 180.0f ? z - 360.0f : z;
}

// The tests share one pattern: make() builds an object and runs its start step, the test sets a
// mode flag, and further steps are measured. A test that opens another empty scene has to call
// make() again before it uses obj_, sr_ or anim_, because these still point at the previous
// scene's object.
class ObjectAnimationsTest : public ::testing::Test {
 protected:
  ObjectAnimationsTest() : engine_(config()) { engine_.newEmptyScene(3); }

  // Static, because the constructor calls it to build engine_ before the fixture's members exist.
  static eng::EngineConfig config() { return test_paths::headlessConfig(11, {}); }

  // An object with a sprite renderer and the component, started by one frame.
  ObjectAnimations* make(float scale = 1.0f, float alpha = 1.0f) {
    obj_ = eng::scene().createObject("Item1");
    sr_ = obj_->addComponent<eng::SpriteRenderer>();
    // The colour is set before the step, since the component takes its alpha from the renderer
    // when it starts. The three unequal colour parts let a test notice when one of them is
    // disturbed.
    sr_->color = eng::Color{0.2f, 0.4f, 0.6f, alpha};
    obj_->setLocalScale(eng::Vec3(scale, scale, scale));
    anim_ = obj_->addComponent<ObjectAnimations>();
    ref_ = obj_->ref();
    // No mode flag is set yet, so this frame leaves angle, scale and alpha as given, and the next
    // step is the first one a mode acts in.
    engine_.step();  // start step
    return anim_;
  }

  eng::Engine engine_;
  eng::Object* obj_ = nullptr;
  eng::SpriteRenderer* sr_ = nullptr;
  ObjectAnimations* anim_ = nullptr;
  // Tells whether the object still exists. After a mode has destroyed it, obj_, sr_ and anim_
  // dangle, so test ref_ before using them.
  eng::Ref<eng::Object> ref_;
};

TEST_F(ObjectAnimationsTest, StartStepReadsAlphaAngleAndDirection) {
  struct Case {
    float startZ;
    int constant;
  };
  // The starts lie on both sides of the half turn: up to and including 180 degrees constant is 1,
  // beyond it -1.
  for (Case c : {Case{0, 1}, Case{90, 1}, Case{180, 1}, Case{200, -1}, Case{350, -1}}) {
    SCOPED_TRACE(c.startZ);
    engine_.newEmptyScene(3);
    eng::Object* o = eng::scene().createObject("Swinger");
    o->setLocalEulerAngles(eng::Vec3(0, 0, c.startZ));
    auto* sr = o->addComponent<eng::SpriteRenderer>();
    sr->color.a = 0.7f;
    auto* a = o->addComponent<ObjectAnimations>();
    engine_.step();
    EXPECT_TRUE(a->forward);
    EXPECT_EQ(a->constant, c.constant);
    // angle holds the z part of the rotation quaternion, not degrees: a start of 90 gives
    // sin(45°), about 0.707.
    EXPECT_FLOAT_EQ(a->angle, o->rotation().z);
    EXPECT_FLOAT_EQ(a->alpha(), 0.7f);
  }
}

TEST_F(ObjectAnimationsTest, SpinShrinkFadeFinishesAfterAboutFiftyOneFramesAndHides) {
  make();
  anim_->turn_smaller_changeAlpha = true;
  int frames = 0;
  float previous = signedZ(*obj_);
  // The cap of 200 frames turns a mode that never ends into a failed bound below instead of a
  // hang.
  while (anim_->enabled() && frames < 200) {
    engine_.step();
    ++frames;
    const float now = signedZ(*obj_);
    float turned = now - previous;
    // Undoes the jump where the signed angle wraps: from 180 to -175 the difference is -355, and
    // adding 360 gives the real turn of 5.
    if (turned < -180) turned += 360;
    EXPECT_NEAR(turned, 5.0f, 1e-3f) << "frame " << frames;
    previous = now;
  }
  // Alpha and scale both start at 1 and lose 0.02 a frame, which takes 50 steps. The range leaves
  // room for float rounding and for the frame that finds the bound passed.
  EXPECT_GE(frames, 50);
  EXPECT_LE(frames, 52);
  EXPECT_FALSE(anim_->enabled());
  EXPECT_FALSE(anim_->turn_smaller_changeAlpha);
  EXPECT_FALSE(sr_->enabled());
  // The end of the mode also resets what it changed: alpha and scale are back at 1, and only the
  // disabled renderer hides the object.
  EXPECT_FLOAT_EQ(sr_->color.a, 1.0f);
  EXPECT_FLOAT_EQ(sr_->color.r, 0.2f);
  EXPECT_EQ(obj_->localScale(), eng::Vec3(1, 1, 1));
  EXPECT_TRUE(ref_) << "mode 9 hides its object; it must not destroy it";
}

TEST_F(ObjectAnimationsTest, SpinShrinkFadeEndsAtTheFirstOfScaleOrAlphaAndRestoresFullScale) {
  struct Case {
    float scale, alpha;
    int minFrames, maxFrames;
  };
  // scale 0.3 runs out after 15 steps of 0.02, alpha 0.5 after 25, 1 after 50
  for (Case c : {Case{0.3f, 1.0f, 15, 17}, Case{1.0f, 0.5f, 25, 27}, Case{1.6f, 1.0f, 50, 52}}) {
    SCOPED_TRACE(std::to_string(c.scale) + " / " + std::to_string(c.alpha));
    engine_.newEmptyScene(3);
    make(c.scale, c.alpha);
    anim_->turn_smaller_changeAlpha = true;
    int frames = 0;
    while (anim_->enabled() && frames < 200) {
      engine_.step();
      ++frames;
    }
    EXPECT_FALSE(anim_->enabled());
    EXPECT_GE(frames, c.minFrames);
    EXPECT_LE(frames, c.maxFrames);
    // The scale ends at 1 whatever it was at the start, so an object begun at 0.3 grows and one
    // begun at 1.6 does not get its 1.6 back. The 1.6 case would need 80 steps to shrink away, so
    // there alpha ends the mode at 50.
    EXPECT_EQ(obj_->localScale(), eng::Vec3(1, 1, 1));
  }
}

// Observable state after one frame.
struct Snapshot {
  bool alive;
  // Meaningful only while alive is true; for a destroyed object run() fills in zeros.
  float z, scale, alpha;
};

// Only the earliest flag set runs: for every pair of modes, setting both gives
// exactly what the earlier one gives alone.
TEST_F(ObjectAnimationsTest, OnlyTheEarliestSelectedModeRuns) {
  // The list order is the precedence under test: an entry has to stand before every mode it
  // overrides. Index plus one is the mode number in the trace, so turn_smaller_changeAlpha is mode
  // 9.
  const std::vector<std::function<void(ObjectAnimations&)>> modes = {
      [](ObjectAnimations& a) { a.objectSwing = true; },
      [](ObjectAnimations& a) { a.changeAlpha = true; },
      [](ObjectAnimations& a) { a.turn_smaller = true; },
      [](ObjectAnimations& a) { a.turn = true; },
      [](ObjectAnimations& a) { a.smaller = true; },
      [](ObjectAnimations& a) { a.bigger = true; },
      [](ObjectAnimations& a) { a.smaller_changeAlpha = true; },
      [](ObjectAnimations& a) { a.bigger_changeAlpha = true; },
      [](ObjectAnimations& a) { a.turn_smaller_changeAlpha = true; },
  };
  // Scale 0.6 and alpha 0.5 let every mode show its own effect in one frame.
  auto run = [&](std::vector<size_t> on) {
    engine_.newEmptyScene(3);
    make(0.6f, 0.5f);
    for (size_t m : on) modes[m](*anim_);
    engine_.step();
    // Checked before obj_ and sr_ are read, as a destroyed object leaves both dangling.
    if (!ref_) return Snapshot{false, 0, 0, 0};
    return Snapshot{true, signedZ(*obj_), obj_->localScale().x, sr_->color.a};
  };
  std::vector<Snapshot> alone;
  for (size_t m = 0; m < modes.size(); ++m) alone.push_back(run({m}));
  for (size_t a = 0; a < modes.size(); ++a) {
    // Starting at a + 1 visits each of the 36 pairs once, with a as the earlier mode.
    for (size_t b = a + 1; b < modes.size(); ++b) {
      SCOPED_TRACE("modes " + std::to_string(a + 1) + " and " + std::to_string(b + 1));
      // The later mode's flag is set first, so a component that obeyed the first flag set, rather
      // than its own fixed order, would fail here.
      Snapshot both = run({b, a});
      ASSERT_EQ(both.alive, alone[a].alive);
      EXPECT_FLOAT_EQ(both.z, alone[a].z);
      EXPECT_FLOAT_EQ(both.scale, alone[a].scale);
      EXPECT_FLOAT_EQ(both.alpha, alone[a].alpha);
      // Guards against an empty proof: if both modes looked alike after one frame, matching the
      // earlier one would say nothing about which ran. The tolerances are far below a real step,
      // such as 0.02 in scale.
      const bool differs = both.alive != alone[b].alive || std::fabs(both.z - alone[b].z) > 1e-4f ||
                           std::fabs(both.scale - alone[b].scale) > 1e-6f ||
                           std::fabs(both.alpha - alone[b].alpha) > 1e-6f;
      EXPECT_TRUE(differs) << "the later mode's effect cannot be told apart";
    }
  }
}

TEST_F(ObjectAnimationsTest, NoFlagChangesNothing) {
  make(0.6f, 0.5f);
  for (int f = 0; f < 10; ++f) engine_.step();
  EXPECT_FLOAT_EQ(signedZ(*obj_), 0.0f);
  EXPECT_FLOAT_EQ(obj_->localScale().x, 0.6f);
  EXPECT_FLOAT_EQ(sr_->color.a, 0.5f);
}

TEST_F(ObjectAnimationsTest, GrowStopsAtExactlyFullScale) {
  struct Case {
    float start;
    float afterOne;
  };
  // The step is 0.02 and the result is capped at 1: 0.97 gives 0.99, 0.99 would give 1.01 and is
  // held at 1, and 1.3 drops to 1 in a single frame.
  for (Case c : {Case{0.5f, 0.52f}, Case{0.97f, 0.99f}, Case{0.99f, 1.0f}, Case{1.0f, 1.0f}, Case{1.3f, 1.0f}}) {
    SCOPED_TRACE(c.start);
    engine_.newEmptyScene(3);
    make(c.start);
    anim_->bigger = true;
    engine_.step();
    EXPECT_NEAR(obj_->localScale().x, c.afterOne, 1e-5f);
    // The smallest start, 0.5, needs 25 steps, so 60 more frames also show that the scale stays
    // put once it is full.
    for (int f = 0; f < 60; ++f) engine_.step();
    EXPECT_EQ(obj_->localScale(), eng::Vec3(1, 1, 1));
  }
}

TEST_F(ObjectAnimationsTest, GrowAndFadeInStopsOnceAlphaOrScaleExceedsOne) {
  struct Case {
    float scale, alpha;
    bool moves;
  };
  for (Case c : {Case{0.9f, 0.5f, true}, Case{1.01f, 0.5f, false}, Case{0.5f, 1.01f, false}}) {
    SCOPED_TRACE(std::to_string(c.scale) + " / " + std::to_string(c.alpha));
    engine_.newEmptyScene(3);
    make(c.scale, c.alpha);
    anim_->bigger_changeAlpha = true;
    engine_.step();
    // One value above 1 blocks both, so the one still at 0.5 must not move either.
    if (!c.moves) {
      EXPECT_FLOAT_EQ(obj_->localScale().x, c.scale);
      EXPECT_FLOAT_EQ(sr_->color.a, c.alpha);
      continue;
    }
    EXPECT_NEAR(sr_->color.a, 0.52f, 1e-5f);
    EXPECT_NEAR(obj_->localScale().x, 0.92f, 1e-5f);
    for (int f = 0; f < 100; ++f) engine_.step();
    const float alpha = sr_->color.a;
    // Alpha is not capped like the scale: it is stepped until it is found above 1, so it rests up
    // to one step of 0.02 past it. The scale reaches 1 after about 5 frames and waits there, which
    // does not stop the fade because exactly 1 is not above the bound.
    EXPECT_GT(alpha, 1.0f);
    EXPECT_LT(alpha, 1.0f + 0.021f);
    EXPECT_EQ(obj_->localScale(), eng::Vec3(1, 1, 1));
    engine_.step();
    EXPECT_FLOAT_EQ(sr_->color.a, alpha);
  }
}

TEST_F(ObjectAnimationsTest, ShrinkingModesDestroyTheirObjectAtTheirBound) {
  struct Case {
    const char* name;
    std::function<void(ObjectAnimations&)> set;
    int minFrames, maxFrames;
  };
  const std::vector<Case> cases = {
      // scale 1 down by 0.02 to below 0, then destroyed
      {"turn_smaller", [](ObjectAnimations& a) { a.turn_smaller = true; }, 50, 53},
      // scale 1 down by 0.02 to below 0.5
      {"smaller", [](ObjectAnimations& a) { a.smaller = true; }, 25, 28},
      // scale 1 down by 0.02 to below 0.2
      {"smaller_changeAlpha", [](ObjectAnimations& a) { a.smaller_changeAlpha = true; }, 40, 43},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.newEmptyScene(3);
    make();
    c.set(*anim_);
    int frames = 0;
    // ref_ is the only thing looked at here, because the component disappears together with its
    // object.
    while (ref_ && frames < 200) {
      engine_.step();
      ++frames;
    }
    EXPECT_FALSE(ref_);
    EXPECT_GE(frames, c.minFrames);
    EXPECT_LE(frames, c.maxFrames);
  }
}

TEST_F(ObjectAnimationsTest, FadeOutFollowsFrameTimeAndStopsBelowZero) {
  make();
  anim_->changeAlpha = true;
  for (int f = 0; f < 30; ++f) engine_.step();
  // This fade loses deltaTime per frame, not a fixed 0.02, so it takes one second from 1 to 0; at
  // 60 frames a second, 30 frames leave 0.5.
  EXPECT_NEAR(sr_->color.a, 1.0f - 30 * engine_.deltaTime(), 1e-4f);
  for (int f = 0; f < 60; ++f) engine_.step();
  EXPECT_LT(sr_->color.a, 0.0f);
  // Alpha is not held at 0: it stops after the first step that takes it below, so it lies less
  // than one frame time under zero.
  EXPECT_GT(sr_->color.a, -engine_.deltaTime() - 1e-4f);
}

TEST_F(ObjectAnimationsTest, SwingRocksAboutThreeDegreesEachWayTurningPositiveFirst) {
  make();
  anim_->objectSwing = true;
  engine_.step();
  EXPECT_GT(signedZ(*obj_), 0.0f);
  // The swing turns at 7.5 degrees a second, which is 0.125 degrees in a frame of 1/60 second.
  EXPECT_NEAR(signedZ(*obj_), 7.5f * engine_.deltaTime(), 1e-3f);
  float lo = 0, hi = 0;
  // Eight seconds at 60 frames each. At that speed one full rock, about 11.5 degrees of travel,
  // takes some 1.5 seconds, so both ends are reached several times.
  for (int f = 0; f < 60 * 8; ++f) {
    engine_.step();
    lo = std::min(lo, signedZ(*obj_));
    hi = std::max(hi, signedZ(*obj_));
  }
  // quaternion z 0.025 is 2.865 degrees; the last step may pass it by 0.125
  EXPECT_GT(hi, 2.8f);
  EXPECT_LT(hi, 3.05f);
  EXPECT_LT(lo, -2.8f);
  EXPECT_GT(lo, -3.05f);
}

TEST_F(ObjectAnimationsTest, RestartAnimRestoresAlphaStopsModeNineAndTakesTheAngleAgain) {
  make(1.0f, 0.3f);
  anim_->turn_smaller_changeAlpha = true;
  // Direction, alpha, flag and angle are all moved away from their start values first, so that
  // each check below can fail.
  anim_->forward = false;
  obj_->setLocalEulerAngles(eng::Vec3(0, 0, 30));
  anim_->RestartAnim();
  EXPECT_FLOAT_EQ(sr_->color.a, 1.0f);
  EXPECT_FLOAT_EQ(sr_->color.b, 0.6f);
  EXPECT_FLOAT_EQ(anim_->alpha(), 1.0f);
  EXPECT_FALSE(anim_->turn_smaller_changeAlpha);
  EXPECT_TRUE(anim_->forward);
  // The angle comes from the rotation at the time of the call, here 30 degrees or a quaternion z
  // of about 0.259, not from the one at the start.
  EXPECT_FLOAT_EQ(anim_->angle, obj_->rotation().z);
  EXPECT_EQ(anim_->constant, 1);
}

TEST_F(ObjectAnimationsTest, WithoutSpriteRendererAlphaIsKeptAndNothingBreaks) {
  eng::Object* o = eng::scene().createObject("Bare");
  auto* a = o->addComponent<ObjectAnimations>();
  a->bigger_changeAlpha = true;
  engine_.step();
  engine_.step();
  // Without a renderer alpha begins at 0, and the start frame already runs the mode because the
  // flag was set before it: two frames of 0.02 make 0.04.
  EXPECT_NEAR(a->alpha(), 0.04f, 1e-5f);
  EXPECT_NEAR(o->localScale().x, 1.0f, 1e-6f);
}

}  // namespace
