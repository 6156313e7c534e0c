// ParticleScript spawns named copies of its template; ParticleDestroyer
// removes its object after its timer.

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "game/playfield/particle_destroyer.h"
#include "game/playfield/particle_script.h"
#include "headless_config.h"

namespace {

using game::ParticleDestroyer;
using game::ParticleScript;

eng::EngineConfig config() { return test_paths::headlessConfig(5, {}); }

// The constructor leaves every test with a started script: one frame has already run, so a test
// may set the spawn point without the start step overwriting it. The raw pointers are borrowed
// from the scene and are usable only while it keeps the objects.
class ParticleScriptTest : public ::testing::Test {
 protected:
  // The empty scene has to come first, because the objects below are created in whatever
  // eng::scene() returns.
  ParticleScriptTest() : engine_(config()) {
    engine_.newEmptyScene(3);
    tmpl_ = eng::scene().createObject("Spark");
    tmpl_->addComponent<eng::SpriteRenderer>()->sortingOrder = 30;
    // The template stands far from any spawn point and at z 5, so a copy that kept its place would
    // fail the checks for the given x and y at z 0.
    tmpl_->setPosition(eng::Vec3(40, 40, 5));
    tmpl_->setActive(false);
    eng::Object* holder = eng::scene().createObject("EffectScript");
    // The holder is off the origin, so a spawn point taken relative to it would show as a shift of
    // 3 in x and y.
    holder->setPosition(eng::Vec3(3, 3, 0));
    script_ = holder->addComponent<ParticleScript>();
    script_->ParticleTemplate = tmpl_->ref();
    script_->positionX = 9;  // the start step puts both back to 0
    script_->positionY = 9;
    engine_.step();
  }

  eng::Engine engine_;
  eng::Object* tmpl_ = nullptr;
  ParticleScript* script_ = nullptr;
};

TEST_F(ParticleScriptTest, StartStepPutsTheSpawnPointAtTheOrigin) {
  EXPECT_EQ(script_->positionX, 0.0f);
  EXPECT_EQ(script_->positionY, 0.0f);
}

TEST_F(ParticleScriptTest, SparksAreNumberedTopLevelCopiesAtThePointGiven) {
  script_->positionX = 1.5f;
  script_->positionY = -2.0f;
  script_->transformObject();
  script_->transformObject();  // no new point: same place
  script_->positionX = -4.0f;
  // Only positionX changed since the last call, so this copy lands at (-4, -2) with the earlier y
  // still in force.
  script_->transformObject();
  // The counter starts at 0 and names a copy before moving on: three calls give Particle0 to
  // Particle2 and leave 3.
  EXPECT_EQ(script_->i, 3);

  struct Expect {
    const char* name;
    float x, y;
  };
  for (Expect e :
       {Expect{"Particle0", 1.5f, -2.0f}, Expect{"Particle1", 1.5f, -2.0f}, Expect{"Particle2", -4.0f, -2.0f}}) {
    SCOPED_TRACE(e.name);
    eng::Object* p = eng::find(e.name);
    ASSERT_NE(p, nullptr) << "spawned copies are active";
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_EQ(p->position(), eng::Vec3(e.x, e.y, 0));
    EXPECT_NEAR(p->localEulerAngles().z, 0.0f, 1e-4f);
    ASSERT_NE(p->getComponent<eng::SpriteRenderer>(), nullptr);
    EXPECT_EQ(p->getComponent<eng::SpriteRenderer>()->sortingOrder, 30);
  }
  EXPECT_FALSE(tmpl_->activeSelf()) << "the template itself is left alone";
}

TEST_F(ParticleScriptTest, NamedSpawnLeavesTheRunningNumberAlone) {
  script_->transformObject();
  script_->positionX = 2;
  script_->positionY = 3;
  // The counter stays at 1 here, so the next numbered copy is Particle1, with no gap.
  script_->transformObjectWithName("ToyEffect");
  EXPECT_EQ(script_->i, 1);
  script_->transformObject();
  EXPECT_EQ(script_->i, 2);
  ASSERT_NE(eng::find("ToyEffect"), nullptr);
  EXPECT_EQ(eng::find("ToyEffect")->position(), eng::Vec3(2, 3, 0));
  EXPECT_NE(eng::find("Particle1"), nullptr);
}

TEST_F(ParticleScriptTest, MissingTemplateIsLoggedAndNothingSpawns) {
  script_->ParticleTemplate = {};
  eng::LogCapture log;
  script_->transformObject();
  script_->transformObjectWithName("ToyEffect");
  EXPECT_EQ(eng::find("Particle0"), nullptr);
  EXPECT_EQ(eng::find("ToyEffect"), nullptr);
  // One line for each of the two refused calls.
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.containsSubstring("ParticleTemplate"));
}

class ParticleDestroyerTest : public ::testing::Test {
 protected:
  ParticleDestroyerTest() : engine_(config()) { engine_.newEmptyScene(3); }
  eng::Engine engine_;
};

TEST_F(ParticleDestroyerTest, RemovesItsObjectWhenTheTimerRunsOut) {
  for (float timer : {2.0f, 0.5f}) {
    SCOPED_TRACE(timer);
    eng::Object* o = eng::scene().createObject("Particle0");
    auto* d = o->addComponent<ParticleDestroyer>();
    // The 2.0 round leaves the field untouched and so runs on the component's own default.
    if (timer != 2.0f) d->Timer = timer;
    EXPECT_EQ(ParticleDestroyer().Timer, 2.0f);
    // The reference turns false once the object is gone, which ends the loop below; the raw
    // pointers must not be used after that. The extra second in the loop's limit makes a timer
    // that never fires fail the test instead of hanging it.
    eng::Ref<eng::Object> ref = o->ref();
    const double born = engine_.time();
    while (ref && engine_.time() - born < timer + 1) engine_.step();
    EXPECT_FALSE(ref);
    // started on the first frame after creation; gone on the first frame at or after the timer
    EXPECT_GE(engine_.time() - born, timer);
    // The slack of three frames covers the late start and the rounding up to a whole frame; for
    // the 0.5 timer, removal must come by 0.5 seconds plus three frames.
    EXPECT_LE(engine_.time() - born, timer + 3 * engine_.deltaTime() + 1e-6);
  }
}

}  // namespace
