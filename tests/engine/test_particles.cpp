// Particle bursts: a cloned template bursts where it is placed, particles
// move in the world, fade and shrink over their life and are gone at its end.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/render/particles.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/resources/scene_file.h"
#include "core_support.h"

using namespace eng;

namespace {

// A power of two is exact in a float, so frame times add up without rounding: 32 frames are
// exactly 0.5 s. The lifetime cases depend on that.
constexpr float kFrame = 1.0f / 64.0f;

EngineConfig config(unsigned long long seed) { return coretest::testConfig(kFrame, seed); }

class ParticlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerEngineComponents();
    engine = std::make_unique<Engine>(config(11));
    engine->newEmptyScene(0);
  }
  void TearDown() override { engine.reset(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->step();
  }
  // An effect template that does not burst by itself.
  Object* sparkTemplate(int count, float lifetime) {
    Object* t = engine->scene().createObject("Spark");
    t->setActive(false);
    auto* e = t->addComponent<ParticleEmitter>();
    e->playOnAwake = false;  // the template itself stays quiet...
    e->burstCount = count;
    e->lifetime = lifetime;
    t->setActive(true);
    e->playOnAwake = true;  // ...its copies burst
    return t;
  }
  std::unique_ptr<Engine> engine;
};

TEST_F(ParticlesTest, ACopyOfTheTemplateBurstsWhereItIsPlaced) {
  Object* t = sparkTemplate(12, 0.5f);
  EXPECT_FALSE(t->getComponent<ParticleEmitter>()->alive());
  // The copy awakes inside this call and is already in its place by then, so the burst is there
  // before any frame has run, with age 0 and at (3, 4).
  Object* copy = engine->scene().instantiate(*t, Vec3(3, 4, 0), identityQuat());
  auto* e = copy->getComponent<ParticleEmitter>();
  ASSERT_EQ(e->particles().size(), 12u);
  for (auto& p : e->particles()) {
    EXPECT_FLOAT_EQ(p.pos.x, 3);
    EXPECT_FLOAT_EQ(p.pos.y, 4);
    EXPECT_EQ(p.age, 0.0f);
  }
  // Emitting again adds to the living particles: 12 + 12 = 24.
  e->emit();  // a second burst joins the first
  EXPECT_EQ(e->particles().size(), 24u);
}

TEST_F(ParticlesTest, ParticlesAreGoneAtTheEndOfTheirLife) {
  struct Case {
    float lifetime;
    int framesAlive;  // at 1/64 s a frame
  };
  // A particle is gone in the frame in which its age reaches the lifetime. At 0.5 s that is frame
  // 32, so it is seen alive after 31; at 1/64 s it is gone after the first frame, as it is with no
  // lifetime at all.
  for (const Case& c : {Case{0.5f, 31}, Case{0.25f, 15}, Case{1.0f / 64.0f, 0}, Case{0.0f, 0}}) {
    SCOPED_TRACE(c.lifetime);
    engine->newEmptyScene(0);
    Object* copy = engine->scene().instantiate(*sparkTemplate(5, c.lifetime), Vec3(0), identityQuat());
    auto* e = copy->getComponent<ParticleEmitter>();
    int n = 0;
    while (true) {
      engine->step();
      if (!e->alive()) break;
      ++n;
      // This bound makes particles that never end fail the test instead of looping forever.
      ASSERT_LT(n, 1000);
    }
    EXPECT_EQ(n, c.framesAlive);
  }
}

TEST_F(ParticlesTest, ParticlesMoveInTheWorldAndFallWithGravity) {
  Object* t = sparkTemplate(1, 2.0f);
  auto* tmpl = t->getComponent<ParticleEmitter>();
  // Without spread and speed variation no chance is left in the launch, so the path can be worked
  // out by hand.
  tmpl->spread = 0;  // straight up
  tmpl->speedVariation = 0;
  tmpl->speed = 4;
  tmpl->gravity = -8;
  Object* copy = engine->scene().instantiate(*t, Vec3(1, 1, 0), identityQuat());
  auto* e = copy->getComponent<ParticleEmitter>();
  frames(1);
  // Particles keep world positions. If they followed their emitter, x would end near 50 instead of
  // 1.
  copy->setPosition(Vec3(50, 50, 0));  // moving the emitter leaves its particles be
  frames(31);                          // half a second in all
  ASSERT_EQ(e->particles().size(), 1u);
  const auto& p = e->particles()[0];
  EXPECT_NEAR(p.pos.x, 1, 1e-5f);
  EXPECT_NEAR(p.vel.y, 4 - 8 * 0.5f, 1e-4f);
  // Semi-implicit steps: a little below the exact 1 + 4 t - 4 t^2 = 2.
  EXPECT_NEAR(p.pos.y, 2.0f, 0.05f);
  // The velocity changes before the position moves. Over 32 frames this gives 1 + 2 - 8 * 528 /
  // 4096 = 1.96875, where 528 is the sum of 1 to 32.
  EXPECT_LT(p.pos.y, 2.0f);
}

TEST_F(ParticlesTest, DirectionsStayWithinTheSpreadAroundUp) {
  Object* t = sparkTemplate(200, 1.0f);
  // The spread is the full angle of the fan, so 90 means 45 degrees to either side of up, where y
  // is at least the size of x.
  t->getComponent<ParticleEmitter>()->spread = 90;
  t->getComponent<ParticleEmitter>()->speedVariation = 0.5f;
  auto* e = engine->scene().instantiate(*t)->getComponent<ParticleEmitter>();
  float speed = t->getComponent<ParticleEmitter>()->speed;
  bool left = false, right = false;
  for (auto& p : e->particles()) {
    float len = std::hypot(p.vel.x, p.vel.y);
    EXPECT_GE(p.vel.y, std::fabs(p.vel.x) - 1e-4f);  // within 45 degrees of up
    EXPECT_LE(len, speed + 1e-4f);
    // Variation just slows particles down: with 0.5 the speeds lie between half the set speed and
    // the whole of it.
    EXPECT_GE(len, speed * 0.5f - 1e-4f);
    left = left || p.vel.x < 0;
    right = right || p.vel.x > 0;
  }
  // Staying within the limits is not enough, as a fan leaning to one side would pass; among 200
  // particles both sides must occur.
  EXPECT_TRUE(left && right);
}

TEST_F(ParticlesTest, ColourAndSizeGoFromStartToEnd) {
  ParticleEmitter* e = engine->scene().createObject("E")->addComponent<ParticleEmitter>();
  e->lifetime = 2;
  e->startColor = {1, 0, 0, 1};
  e->endColor = {0, 0, 1, 0};
  e->startSize = 1;
  e->endSize = 0;
  struct Case {
    float age;
    Color c;
    float size;
  };
  // Colour and size follow age divided by lifetime, so age 1 of 2 is halfway. Age 5 is past the
  // end and holds the end values; carried on in a straight line, red would be -1.5.
  for (const Case& c : {Case{0, {1, 0, 0, 1}, 1}, Case{1, {0.5f, 0, 0.5f, 0.5f}, 0.5f}, Case{2, {0, 0, 1, 0}, 0},
                        Case{5, {0, 0, 1, 0}, 0}}) {
    ParticleEmitter::Particle p{{0, 0}, {0, 0}, c.age};
    Color got = e->colourOf(p);
    EXPECT_FLOAT_EQ(got.r, c.c.r);
    EXPECT_FLOAT_EQ(got.b, c.c.b);
    EXPECT_FLOAT_EQ(got.a, c.c.a);
    EXPECT_FLOAT_EQ(e->sizeOf(p), c.size);
  }
}

TEST_F(ParticlesTest, SeededRunsBurstAlike) {
  auto burst = [](unsigned long long seed) {
    // The local variable hides the namespace of the same name in this lambda, so engine types are
    // written here without a prefix.
    auto eng = std::make_unique<Engine>(config(seed));
    eng->newEmptyScene(0);
    auto* e = eng->scene().createObject("E")->addComponent<ParticleEmitter>();
    std::vector<float> out;
    // The emitter was added to an active object with its default settings and has burst at once,
    // so there are velocities to read without a step.
    for (auto& p : e->particles()) out.push_back(p.vel.x);
    return out;
  };
  std::vector<float> a, b, c;
  engine.reset();  // one engine at a time
  a = burst(42);
  b = burst(42);
  c = burst(43);
  EXPECT_EQ(a.size(), 20u);
  // The floats are compared exactly: an equal seed must give the same random sequence, not just a
  // similar burst.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(ParticlesTest, OddCountsAreSafe) {
  ParticleEmitter* e = engine->scene().createObject("E")->addComponent<ParticleEmitter>();
  size_t first = e->particles().size();  // the default burst on awake
  // A negative count is taken as no particles and leaves the living ones alone.
  e->burstCount = -3;
  e->emit();
  EXPECT_EQ(e->particles().size(), first);
  e->burstCount = 1000000;
  LogCapture log;
  e->emit();
  // The cap of 2000 applies to one burst, not to the emitter: the particles already there are kept
  // on top of it.
  EXPECT_EQ(e->particles().size(), first + 2000);
  EXPECT_TRUE(log.containsSubstring("EFFECTS: burst of 1000000 particles on E cut to 2000"));
}

TEST_F(ParticlesTest, EmitterFieldsFromTheSceneFile) {
  SceneLoadError err;
  ASSERT_TRUE(loadSceneText(R"(<scene number="0">
    <object name="ToyEffect" position="2 3 0">
      <ParticleEmitter burstCount="7" lifetime="0.3" speed="2" spread="45" gravity="0"
                       startColor="1 1 1 1" endColor="#ff000000" startSize="0.5" endSize="0.2"
                       sortingOrder="40" playOnAwake="true"/>
    </object></scene>)",
                            "fx.xml", engine->scene(), &err))
      << err.text();
  auto* e = engine->scene().findAny("ToyEffect")->getComponent<ParticleEmitter>();
  // Seven particles, not the default 20, show that the attributes were read before the emitter
  // awoke and burst.
  EXPECT_EQ(e->particles().size(), 7u);
  EXPECT_EQ(e->sortingOrder, 40);
  // In the eight-digit form the alpha comes last: #ff000000 is red 1 with alpha 0.
  EXPECT_FLOAT_EQ(e->endColor.r, 1);
  EXPECT_FLOAT_EQ(e->endColor.a, 0);
  EXPECT_FLOAT_EQ(e->particles()[0].pos.x, 2);
}

}  // namespace
