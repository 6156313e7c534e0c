// Box colliders: trigger begin/stay/end at fixed steps, colliders that follow
// their objects, point queries in draw order, and contacts that end safely
// when colliders go away mid-step.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/resources/scene_file.h"
#include "engine/render/sprite.h"

using namespace eng;

namespace {

// Writes "<step>:<event>:<other's name>" for every contact call it gets.
class TriggerProbe : public Component {
 public:
  // Entries from every step pile up here and nothing in the fixture clears them, so a test may
  // compare the whole history, or use back() for the latest call.
  std::vector<std::string> events;
  // Points at the fixture's own counter rather than holding a copy, so each entry is stamped with
  // the step running at that moment. While it is null, entries are stamped 0.
  int* stepNo = nullptr;
  void note(const char* what, Collider2D& other) {
    events.push_back(std::to_string(stepNo ? *stepNo : 0) + ":" + what + ":" + other.name());
  }
  void onTriggerEnter(Collider2D& other) override { note("enter", other); }
  void onTriggerStay(Collider2D& other) override { note("stay", other); }
  void onTriggerExit(Collider2D& other) override { note("exit", other); }
  // The colons on both sides make the search match the event field alone: an object called "enter"
  // at the end of an entry has no colon after it and is not counted.
  int count(const std::string& what) const {
    int n = 0;
    for (auto& e : events)
      if (e.find(":" + what + ":") != std::string::npos) ++n;
    return n;
  }
};

// The frame time equals the fixed step, so one engine->step() also runs one physics step. Tests
// that mix step() and engine->step() therefore advance the physics by both.
EngineConfig config() {
  EngineConfig c;
  c.headless = true;
  c.render = false;
  c.memoryPrefs = true;
  c.seed = 7;
  c.fixedFrameTime = Engine::fixedDeltaTime();
  return c;
}

class PhysicsTest : public ::testing::Test {
 protected:
  // Runs before each test, so every test starts with a new engine, and the component types are
  // registered before any scene is built or loaded.
  void SetUp() override {
    registerEngineComponents();
    engine = std::make_unique<Engine>(config());
    engine->newEmptyScene(0);
  }
  // Ends the engine while stepNo still exists, since the probes in its scene point at that
  // counter. If a test has already reset the engine, this does nothing.
  void TearDown() override { engine.reset(); }

  Physics& physics() { return engine->physics(); }
  Scene& scene() { return engine->scene(); }

  // An object with a box collider of the given size (and a probe) at (x, y).
  Object* box(const std::string& name, float x, float y, Vec2 size, bool trigger, Object* parent = nullptr) {
    Object* o = scene().createObject(name, parent);
    o->setPosition(Vec3(x, y, 0));
    auto* c = o->addComponent<BoxCollider2D>();
    // Replaces the size that the collider took when it was added. Tests about that first fitting
    // build their objects by hand instead of calling box().
    c->setSize(size);
    c->isTrigger = trigger;
    o->addComponent<TriggerProbe>()->stepNo = &stepNo;
    return o;
  }
  // Dereferences without a check, so the object must have a probe, as those from box() do. The
  // same goes for collider() and its box.
  static TriggerProbe& probe(Object* o) { return *o->getComponent<TriggerProbe>(); }
  static BoxCollider2D& collider(Object* o) { return *o->getComponent<BoxCollider2D>(); }
  // Runs the physics alone, not a whole frame. An object destroyed by a test is still waiting to
  // be freed after this, until engine->step() reaches the end of its frame.
  void step() {
    // Counted up first, so calls made during the first step are stamped 1.
    ++stepNo;
    physics().step(Engine::fixedDeltaTime());
  }

  std::unique_ptr<Engine> engine;
  // Only step() advances this. Neither engine->step() nor newEmptyScene() resets or raises it, so
  // in tests that loop over cases the numbers run on from one case to the next.
  int stepNo = 0;
};

// --- begin / stay / end --------------------------------------------------------

struct CrossingCase {
  // Also becomes the suffix of the generated test's name, so it must be unique and use only
  // characters that gtest accepts there: no spaces or dashes.
  const char* name;
  // The item's flag comes first in the braces, then the holder's.
  bool itemTrigger, holderTrigger;
  // True when at least one of the two flags is set: two plain colliders overlap without any call.
  bool touches;
};

class CrossingTest : public PhysicsTest, public ::testing::WithParamInterface<CrossingCase> {};

// An item slides over a holder 0.5 a step: it overlaps from x = -1.2 to 1.3
// (half sizes 0.5 + 1), steps 8 to 13.
TEST_P(CrossingTest, ItemMovedAcrossAHolderGetsOneBeginAStayPerStepAndOneEnd) {
  const CrossingCase& tc = GetParam();
  Object* holder = box("Holder", 0, 0, {2, 2}, tc.holderTrigger);
  Object* item = box("Item1", -5.2f, 0, {1, 1}, tc.itemTrigger);
  for (int i = 0; i < 21; ++i) {
    // The loop counts from 0 but step() stamps from 1, so the position for i is seen by step i +
    // 1. The item is at -1.2 for i = 8, stamped 9, and at 1.3 for i = 13, stamped 14. At i = 14 it
    // is at 1.8, beyond the reach of 1.5, hence the end at 15.
    item->setPosition(Vec3(-5.2f + 0.5f * i, 0, 0));
    step();
  }
  if (!tc.touches) {
    EXPECT_TRUE(probe(holder).events.empty());
    EXPECT_TRUE(probe(item).events.empty());
    return;
  }
  // The step that begins a contact also delivers its first stay, and the step that ends it
  // delivers no stay: six stays, 9 to 14, between one enter and one exit.
  std::vector<std::string> expectHolder{"9:enter:Item1"};
  for (int s = 9; s <= 14; ++s) expectHolder.push_back(std::to_string(s) + ":stay:Item1");
  expectHolder.push_back("15:exit:Item1");
  EXPECT_EQ(probe(holder).events, expectHolder);
  // Both sides are told of the same contact, whichever of them is the trigger, so the item's probe
  // has the mirror image of the holder's calls.
  EXPECT_EQ(probe(item).count("enter"), 1);
  EXPECT_EQ(probe(item).count("stay"), 6);
  EXPECT_EQ(probe(item).count("exit"), 1);
  EXPECT_EQ(probe(item).events.front(), "9:enter:Holder");
  EXPECT_EQ(physics().contactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(TriggerFlags, CrossingTest,
                         ::testing::Values(CrossingCase{"HolderTrigger", false, true, true},
                                           CrossingCase{"ItemTrigger", true, false, true},
                                           CrossingCase{"BothTriggers", true, true, true},
                                           CrossingCase{"NoTrigger", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A crowded field: every touching pair is found once, whatever the order of
// the boxes along either axis, and pairs apart in only one axis are not.
TEST_F(PhysicsTest, CrowdedFieldFindsEveryTouchingPairOnce) {
  struct Box {
    const char* name;
    float x, y, w, h;
  };
  // Gaps are 0.2 or more, overlaps 0.2 or more: far from the boxes' skin.
  const Box boxes[] = {
      {"Wide", 0, 0, 10, 1},           {"Left", -4.5f, 1, 1, 2}, {"Right", 4.5f, -1, 1, 2}, {"Mid", 0, 0.4f, 1, 1},
      {"Cross", 2, 0, 1, 3},           {"Above", 0, 3, 1, 1},    {"FarLeft", -8, 0, 1, 1},  {"Column", -4.5f, 5, 1, 1},
      {"OverLeft", -4.2f, 2.3f, 1, 1}, {"Apart", 6, 3, 1, 1},    {"Tall", 6, -4.3f, 1, 4},
  };
  // Every box is a trigger, so no touching pair is left out because of its flags.
  for (const Box& b : boxes) box(b.name, b.x, b.y, {b.w, b.h}, true);
  step();
  std::set<std::pair<std::string, std::string>> found;
  // Each pair is reported to both boxes and so goes in twice, once from each side. The prefix
  // "1:enter:" is 8 characters long, so substr(8) leaves the other box's name.
  for (const Box& b : boxes)
    for (const std::string& e : probe(scene().findAny(b.name)).events)
      if (e.rfind("1:enter:", 0) == 0) found.insert({b.name, e.substr(8)});
  // The reference answer comes from comparing every box with every other: they touch when the
  // centres are closer than half the summed sizes on both axes. Wide and Left are 4.5 apart in x
  // (limit 5.5) and 1 in y (limit 1.5), so they count; Wide and Above are 3 apart in y (limit 1),
  // so they do not.
  std::set<std::pair<std::string, std::string>> expected;
  for (const Box& p : boxes)
    for (const Box& q : boxes)
      if (&p != &q && std::fabs(p.x - q.x) < (p.w + q.w) / 2 && std::fabs(p.y - q.y) < (p.h + q.h) / 2)
        expected.insert({p.name, q.name});
  EXPECT_EQ(found, expected);
  // The set holds both directions of a pair while the physics counts a contact once, hence the
  // half.
  EXPECT_EQ(physics().contactCount(), expected.size() / 2);
  // Pins the table itself: a change to the boxes that left few or no overlaps could otherwise let
  // the comparison pass while testing little.
  EXPECT_EQ(expected.size(), 10u) << "the field has five pairs to find";
}

TEST_F(PhysicsTest, ColliderFollowsItsObjectMovedBetweenSteps) {
  Object* holder = box("Holder", 0, 0, {2, 2}, true);
  Object* item = box("Item1", 10, 0, {1, 1}, false);
  step();
  EXPECT_TRUE(probe(holder).events.empty());
  item->setPosition(Vec3(0.2f, 0.1f, 0));  // a jump straight onto the holder
  step();
  EXPECT_EQ(probe(holder).events, (std::vector<std::string>{"2:enter:Item1", "2:stay:Item1"}));
  item->setPosition(Vec3(-10, 0, 0));
  step();
  EXPECT_EQ(probe(holder).events.back(), "3:exit:Item1");
}

TEST_F(PhysicsTest, ColliderFollowsParentMovesAndWorldScale) {
  Object* holder = box("Holder", 0, 0, {1, 1}, true);
  Object* parent = scene().createObject("Layout");
  parent->setPosition(Vec3(10, 0, 0));
  Object* item = box("Item1", 0, 0, {1, 1}, false, parent);
  // Puts the item exactly on its parent at x = 10, out of the holder's reach for the first step.
  // From here on only the parent is moved.
  item->setLocalPosition(Vec3(0, 0, 0));
  step();
  EXPECT_TRUE(probe(holder).events.empty());

  parent->setPosition(Vec3(0, 0, 0));  // the child comes along
  step();
  EXPECT_EQ(probe(holder).count("enter"), 1);

  // 2.5 apart: only touching once the holder's box is scaled up (half size 0.5 * 5 + 0.5).
  parent->setPosition(Vec3(2.5f, 0, 0));
  // At scale 1 the two half sizes reach 0.5 + 0.5 = 1, short of the 2.5 between the centres, so
  // this step ends the contact.
  step();
  EXPECT_EQ(probe(holder).count("exit"), 1);
  holder->setLocalScale(Vec3(5, 5, 1));
  step();
  EXPECT_EQ(probe(holder).count("enter"), 2);
  // Extents are half sizes in world units: 1 * 5 / 2.
  EXPECT_NEAR(collider(holder).bounds().extents.x, 2.5f, 1e-5f);
}

TEST_F(PhysicsTest, StayEveryStepWhileResting) {
  Object* holder = box("Holder", 0, 0, {2, 2}, true);
  box("Item1", 0.3f, 0, {1, 1}, false);
  for (int i = 0; i < 50; ++i) step();
  EXPECT_EQ(probe(holder).count("enter"), 1);
  // Fifty and not 49, because the step that sends the enter sends a stay as well.
  EXPECT_EQ(probe(holder).count("stay"), 50);
  EXPECT_EQ(physics().contactCount(), 1u);
}

// --- fitting and bounds ------------------------------------------------------------

TEST_F(PhysicsTest, NewColliderFitsTheSpriteInOwnUnits) {
  struct Case {
    const char* what;
    std::shared_ptr<Sprite> sprite;
    Vec3 scale;
    // The size is in the object's own units and ignores its scale, while the extents are world
    // half sizes. With 100 pixels to a unit, 200 x 100 gives a size of 2 x 1; the scale (0.5, 2)
    // then gives extents 2 * 0.5 / 2 = 0.5 and 1 * 2 / 2 = 1. A negative scale still gives
    // positive extents, and without a usable picture the size is 1 x 1.
    Vec2 size, extents;
  };
  const std::vector<Case> cases{
      {"picture 200 x 100", std::make_shared<Sprite>("a", 200, 100), Vec3(1), {2, 1}, {1, 0.5f}},
      {"scaled picture", std::make_shared<Sprite>("b", 200, 100), Vec3(0.5f, 2, 1), {2, 1}, {0.5f, 1}},
      {"mirrored picture", std::make_shared<Sprite>("c", 160, 160), Vec3(-1, 1, 1), {1.6f, 1.6f}, {0.8f, 0.8f}},
      {"missing picture", emptySprite("gone"), Vec3(1), {1, 1}, {0.5f, 0.5f}},
      {"no sprite", nullptr, Vec3(1), {1, 1}, {0.5f, 0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Object* o = scene().createObject(c.what);
    o->setPosition(Vec3(3, 4, 0));
    o->setLocalScale(c.scale);
    // The sprite has to be in place before the collider is added, because the collider takes its
    // size from it at that point.
    o->addComponent<SpriteRenderer>()->sprite = c.sprite;
    auto* col = o->addComponent<BoxCollider2D>();
    EXPECT_NEAR(col->size.x, c.size.x, 1e-5f);
    EXPECT_NEAR(col->size.y, c.size.y, 1e-5f);
    Bounds b = col->bounds();
    EXPECT_NEAR(b.center.x, 3, 1e-5f);
    EXPECT_NEAR(b.center.y, 4, 1e-5f);
    EXPECT_NEAR(b.extents.x, c.extents.x, 1e-5f);
    EXPECT_NEAR(b.extents.y, c.extents.y, 1e-5f);
  }
}

TEST_F(PhysicsTest, SizeGivenBeforeAwakeIsKept) {
  Object* o = scene().createObject("Item1");
  // On an inactive object the added collider does not wake yet, which leaves time to set the size
  // before the fitting would happen.
  o->setActive(false);
  o->addComponent<SpriteRenderer>()->sprite = std::make_shared<Sprite>("a", 200, 200);
  auto* direct = o->addComponent<BoxCollider2D>();
  // Written straight to the field, not through setSize(). The 200 x 200 picture would have given 2
  // x 2, so a size still at 5 x 5 after activation shows that waking did not refit it.
  direct->size = Vec2(5, 5);
  o->setActive(true);
  EXPECT_EQ(direct->size, Vec2(5, 5));
}

TEST_F(PhysicsTest, BoundsOfARotatedOffsetBox) {
  Object* o = scene().createObject("Box");
  o->setPosition(Vec3(1, 1, 0));
  o->setEulerAngles(Vec3(0, 0, 90));
  auto* c = o->addComponent<BoxCollider2D>();
  c->setSize({4, 1});
  c->offset = Vec2(1, 0);  // turns with the object: ends up above it
  // The quarter turn takes the offset (1, 0) to (0, 1), so the centre goes from (1, 1) to (1, 2),
  // and the 4 x 1 box stands upright with half sizes 0.5 and 2.
  Bounds b = c->bounds();
  EXPECT_NEAR(b.center.x, 1, 1e-5f);
  EXPECT_NEAR(b.center.y, 2, 1e-5f);
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
  EXPECT_NEAR(b.extents.y, 2, 1e-5f);
}

TEST_F(PhysicsTest, ColliderFieldsFromTheSceneFile) {
  SceneLoadError err;
  // An assertion that stops the test, since the lookups below dereference the objects that this
  // text is to create.
  ASSERT_TRUE(loadSceneText(R"(<scene number="0">
      <object name="Slot" position="1 0 0">
        <BoxCollider2D size="5 4" offset="0 1" isTrigger="true" enabled="false"/>
      </object>
      <object name="Plain"><BoxCollider2D/></object>
    </scene>)",
                            "physics.xml", scene(), &err))
      << err.text();
  auto& slot = collider(scene().findAny("Slot"));
  EXPECT_EQ(slot.size, Vec2(5, 4));  // given, so not fitted
  EXPECT_EQ(slot.offset, Vec2(0, 1));
  EXPECT_TRUE(slot.isTrigger);
  // With its offset the box is centred on (1, 1) and covers y from -1 to 3. The height 2.5 is
  // inside only because of the offset, and -1.5 would be inside only without it. Plain ends at x =
  // 0.5 and never answers at x = 1.
  EXPECT_EQ(physics().collidersAt({1, 2.5f}).size(), 0u);  // disabled
  slot.setEnabled(true);
  EXPECT_EQ(physics().collidersAt({1, 2.5f}).size(), 1u);
  EXPECT_EQ(physics().collidersAt({1, -1.5f}).size(), 0u);  // the offset moved it up
  EXPECT_EQ(collider(scene().findAny("Plain")).size, Vec2(1, 1));
}

// --- point queries -----------------------------------------------------------------

TEST_F(PhysicsTest, CollidersAtAPointComeBottomToTopAsDrawn) {
  auto make = [&](const char* name, int order, float z, bool withRenderer = true) {
    Object* o = box(name, 0, 0, {2, 2}, false);
    // box() places everything at z = 0, so the depth is set afterwards.
    o->setPosition(Vec3(0, 0, z));
    if (withRenderer) o->addComponent<SpriteRenderer>()->sortingOrder = order;
    return o;
  };
  make("Top", 20, -1);
  make("Back", 2, 0);
  make("Near", 2, -1);  // same order as Back but closer to the camera
  make("Later", 2, 0);  // same order and depth as Back, later in the hierarchy
  make("Plain", 0, 0, false);
  // This one and Inactive have order 5, which would put them between Near and Top if the query did
  // not leave them out.
  Object* off = make("Disabled", 5, 0);
  collider(off).setEnabled(false);
  Object* hidden = make("Inactive", 5, 0);
  hidden->setActive(false);
  // Its order of 50 would make it the last name, but its box now lies around (10, 10), away from
  // the queried point.
  make("Elsewhere", 50, 0)->setPosition(Vec3(10, 10, 0));

  std::vector<std::string> names;
  // The order is decided by sortingOrder, then by depth with the lower z later, then by place in
  // the hierarchy. Plain has no renderer and comes first here.
  for (Collider2D* c : physics().collidersAt({0.5f, -0.5f})) names.push_back(c->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Plain", "Back", "Later", "Near", "Top"}));
}

TEST_F(PhysicsTest, PointQueryFollowsTheRotatedBoxNotItsBounds) {
  Object* o = box("Bar", 0, 0, {4, 1}, false);
  o->setEulerAngles(Vec3(0, 0, 45));
  // At 45 degrees the half sizes 2 and 0.5 both add to the width: (2 + 0.5) / sqrt(2), about 1.77.
  EXPECT_NEAR(collider(o).bounds().extents.x, 2.5f / std::sqrt(2.0f), 1e-4f);
  struct Case {
    Vec2 p;
    bool hit;
  };
  // Along the bar the limit is 2, across it 0.5. (1.2, 1.2) is 1.70 along and 0 across, a hit;
  // (1.2, -1.2) is 1.70 across, a miss. (1.7, 1.7) is 2.40 along, past the end of the bar,
  // although it still lies within the bounds of 1.77.
  const std::vector<Case> cases{
      {{0, 0}, true},         {{1.2f, 1.2f}, true},  {{-1.3f, -1.3f}, true}, {{1.2f, -1.2f}, false},
      {{-1.0f, 1.0f}, false}, {{0.3f, -0.2f}, true}, {{1.7f, 1.7f}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    // A hit must lie within the bounds; a miss is free to lie inside or outside them.
    EXPECT_TRUE(collider(o).bounds().contains(c.p) || !c.hit);
    EXPECT_EQ(collider(o).overlapPoint(c.p), c.hit);
    EXPECT_EQ(physics().collidersAt(c.p).size(), c.hit ? 1u : 0u);
  }
}

TEST_F(PhysicsTest, PointQuerySeesMovesMadeSinceTheLastStep) {
  Object* o = box("Item1", 0, 0, {1, 1}, false);
  step();
  o->setPosition(Vec3(5, 5, 0));
  // No step runs between the move and these queries, so the answer cannot rest on the places taken
  // at the last step.
  EXPECT_TRUE(physics().collidersAt({0, 0}).empty());
  EXPECT_EQ(physics().collidersAt({5.2f, 4.8f}).size(), 1u);
}

// --- colliders that go away -------------------------------------------------------

TEST_F(PhysicsTest, DisabledColliderEndsItsContactsAndComesBack) {
  Object* holder = box("Holder", 0, 0, {2, 2}, true);
  Object* item = box("Item1", 0, 0, {1, 1}, false);
  step();
  collider(item).setEnabled(false);
  EXPECT_TRUE(physics().collidersAt({0.9f, 0}).size() == 1u);  // the holder only
  // The exit is stamped 2 although the collider was disabled while the counter stood at 1:
  // setEnabled() makes no call itself, the next step does. The second step here shows that the
  // exit is not repeated.
  step();
  step();
  EXPECT_EQ(probe(holder).events, (std::vector<std::string>{"1:enter:Item1", "1:stay:Item1", "2:exit:Item1"}));
  // The item's own object is still active: its components hear the end too.
  EXPECT_EQ(probe(item).events.back(), "2:exit:Holder");
  collider(item).setEnabled(true);
  step();
  // Enabling it again starts a new contact, with its own enter and then a stay in step 4.
  EXPECT_EQ(probe(holder).events.back(), "4:stay:Item1");
  EXPECT_EQ(probe(holder).count("enter"), 2);
}

TEST_F(PhysicsTest, DeactivatedObjectEndsContactsOnlyForTheOtherSide) {
  Object* holder = box("Holder", 0, 0, {2, 2}, true);
  Object* item = box("Item1", 0, 0, {1, 1}, false);
  step();
  item->setActive(false);
  step();
  EXPECT_EQ(probe(holder).events.back(), "2:exit:Item1");
  // The item's probe sits on the inactive object, so it hears nothing of the end, unlike the case
  // where only the collider was disabled.
  EXPECT_EQ(probe(item).count("exit"), 0);
  step();
  // Enter, stay and exit: the third step, with the item still inactive, adds nothing.
  EXPECT_EQ(probe(holder).events.size(), 3u);
  item->setActive(true);
  step();
  EXPECT_EQ(probe(holder).events.back(), "4:stay:Item1");
}

TEST_F(PhysicsTest, DisableAndEnableBetweenTwoStepsIsNoChange) {
  Object* holder = box("Holder", 0, 0, {2, 2}, true);
  Object* item = box("Item1", 0, 0, {1, 1}, false);
  step();
  // No step runs between the two calls, so the contact carries on: no exit, no second enter, and
  // one stay for each of the two steps.
  collider(item).setEnabled(false);
  collider(item).setEnabled(true);
  step();
  EXPECT_EQ(probe(holder).count("enter"), 1);
  EXPECT_EQ(probe(holder).count("exit"), 0);
  EXPECT_EQ(probe(holder).count("stay"), 2);
}

TEST_F(PhysicsTest, DestroyedWhileOverlappingEndsSilently) {
  struct Case {
    const char* what;
    void (*kill)(Object* item);
  };
  const std::vector<Case> cases{
      {"object destroyed", [](Object* item) { destroy(item); }},
      {"collider destroyed", [](Object* item) { item->destroyComponent(item->getComponent<BoxCollider2D>()); }},
      {"disabled then destroyed",
       [](Object* item) {
         item->getComponent<BoxCollider2D>()->setEnabled(false);
         destroy(item);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own scene; pointers to objects of the previous case must not be used
    // after this.
    engine->newEmptyScene(0);
    Object* holder = box("Holder", 0, 0, {2, 2}, true);
    Object* item = box("Item1", 0, 0, {1, 1}, false);
    step();
    c.kill(item);
    step();
    // This frame also runs a physics step, so contacts are stepped once while the item is
    // destroyed but not freed, once within the frame, and once more after it has gone.
    engine->step();  // end of frame frees the destroyed object
    step();
    // No call with the departed collider after it went (an end, if any, came at once).
    EXPECT_EQ(probe(holder).count("stay"), 1);
    EXPECT_LE(probe(holder).count("exit"), 1);
    EXPECT_EQ(physics().contactCount(), 0u);
  }
}

// Contact callbacks that tear things down while the step is still delivering.
class Wrecker : public Component {
 public:
  enum Mode { DestroyOther, DestroySelf, DisableOther, DeactivateOther } mode = DestroyOther;
  int calls = 0;
  int bad = 0;  // calls into a destroyed component or with a destroyed collider
  // Must run before the callback wrecks anything, or it would count the damage done by its own
  // call.
  void check(Collider2D& other) {
    ++calls;
    if (isDestroyed() || object().isDestroyed() || other.isDestroyed() || other.object().isDestroyed()) ++bad;
  }
  void onTriggerEnter(Collider2D& other) override { check(other); }
  // The wrecking waits for the stay, so each contact has had its enter and is being delivered when
  // its collider goes.
  void onTriggerStay(Collider2D& other) override {
    check(other);
    switch (mode) {
      case DestroyOther: destroy(&other.object()); break;
      case DestroySelf: destroy(&object()); break;
      case DisableOther: other.setEnabled(false); break;
      case DeactivateOther: other.object().setActive(false); break;
    }
  }
  void onTriggerExit(Collider2D& other) override { check(other); }
};

TEST_F(PhysicsTest, CallbacksMayDestroyOrDisableCollidersMidDelivery) {
  struct Case {
    Wrecker::Mode mode;
    // Four items with an enter and a stay each make 8, and an exit each makes 12. When the holder
    // destroys itself, the first item's enter and stay are the last calls it gets: 2.
    int calls;  // of the holder's wrecker over four frames, four items
  };
  // Each item: enter, then the stay that wrecks; disabled or deactivated ones
  // end with an exit at the next step, destroyed ones end silently.
  for (const Case& c : {Case{Wrecker::DestroyOther, 8}, Case{Wrecker::DestroySelf, 2}, Case{Wrecker::DisableOther, 12},
                        Case{Wrecker::DeactivateOther, 12}}) {
    SCOPED_TRACE(int(c.mode));
    engine->newEmptyScene(0);
    Object* holder = box("Holder", 0, 0, {3, 3}, true);
    // Shares ownership of the component, because in the DestroySelf case the holder is freed
    // during the loop and the counters are read after it.
    auto wrecker = std::static_pointer_cast<Wrecker>(holder->addComponent<Wrecker>()->shared_from_this());
    wrecker->mode = c.mode;
    // The items lie at x = 0 to 0.3, well within the holder's 1.5, and overlap each other too.
    // They are not triggers, so only the holder makes contacts with them.
    for (int i = 0; i < 4; ++i) box("Item" + std::to_string(i), 0.1f * i, 0, {1, 1}, false);
    // Each round runs two physics steps, one in step() and one in the frame, which also frees what
    // was destroyed. The later rounds show that no further calls come.
    for (int i = 0; i < 4; ++i) {
      step();
      engine->step();
    }
    EXPECT_EQ(wrecker->calls, c.calls);
    EXPECT_EQ(wrecker->bad, 0);
    EXPECT_EQ(physics().contactCount(), 0u);
  }
}

TEST_F(PhysicsTest, ExceptionInACallbackIsContainedAndTheStepGoesOn) {
  struct Thrower : Component {
    void onTriggerEnter(Collider2D&) override { throw std::runtime_error("boom"); }
  };
  Object* holder = box("Holder", 0, 0, {2, 2}, true);
  holder->addComponent<Thrower>();
  box("Item1", 0, 0, {1, 1}, false);
  LogCapture log;
  step();
  EXPECT_TRUE(log.containsSubstring("boom"));
  // The stay is delivered after the enter that threw, so its arrival shows that the exception did
  // not cut the delivery short.
  EXPECT_EQ(probe(holder).count("stay"), 1);
}

// --- clones and registration -------------------------------------------------------

TEST_F(PhysicsTest, CloneGetsItsOwnBody) {
  Object* item = box("Item1", -10, 0, {1, 1}, false);
  Object* holder = box("Holder", 10, 0, {2, 2}, true);
  step();
  Object* copy = scene().instantiate(*item, Vec3(10, 0, 0), identityQuat());
  // Stops the test here if the collider was not cloned, since collider(copy) dereferences it.
  ASSERT_NE(copy->getComponent<BoxCollider2D>(), nullptr);
  EXPECT_NE(collider(copy).body, nullptr);
  // With a shared body, moving or destroying one of the two objects would affect the other's
  // contacts, which the rest of the test rules out.
  EXPECT_NE(collider(copy).body, collider(item).body);
  EXPECT_EQ(physics().colliderCount(), 3u);
  EXPECT_EQ(collider(copy).size, Vec2(1, 1));
  step();
  EXPECT_EQ(probe(holder).count("enter"), 1);
  // The original goes; the copy keeps working.
  destroy(item);
  // Frees the original, which takes its collider out of the count of 3 and leaves 2. The holder
  // gets no exit, as its contact is with the copy.
  engine->step();
  step();
  EXPECT_EQ(probe(holder).count("exit"), 0);
  EXPECT_EQ(physics().colliderCount(), 2u);
  copy->setPosition(Vec3(-10, 0, 0));
  step();
  EXPECT_EQ(probe(holder).count("exit"), 1);
}

TEST_F(PhysicsTest, CollidersOfOneObjectNeverTouchEachOther) {
  Object* holder = box("Holder", 0, 0, {2, 2}, true);
  // Without a sprite its size is 1 x 1, so it lies inside the holder's first box and overlaps the
  // item as well. The holder's one probe hears the contacts of both colliders.
  holder->addComponent<BoxCollider2D>()->isTrigger = true;  // a second, fresh trigger
  Object* item = box("Item1", 0, 0, {1, 1}, false);
  step();
  // One begin per pair of objects' colliders: the item with each holder trigger.
  EXPECT_EQ(probe(holder).events,
            (std::vector<std::string>{"1:enter:Item1", "1:stay:Item1", "1:enter:Item1", "1:stay:Item1"}));
  EXPECT_EQ(probe(item).count("enter"), 2);
  // Three overlaps exist, but the one between the holder's own two colliders makes no contact.
  EXPECT_EQ(physics().contactCount(), 2u);
}

TEST_F(PhysicsTest, ContactsArriveThroughTheFrameLoop) {
  Object* holder = box("Holder", 0, 0, {2, 2}, true);
  box("Item1", 0, 0, {1, 1}, false);
  for (int i = 0; i < 5; ++i) engine->step();  // one fixed step per 0.02 s frame
  // The fixture's step() is not used, so these entries are all stamped 0 and only their counts are
  // compared.
  EXPECT_EQ(probe(holder).count("enter"), 1);
  EXPECT_EQ(probe(holder).count("stay"), 5);
}

TEST_F(PhysicsTest, NonFinitePlacesAndZeroSizesNeverCrash) {
  Object* holder = box("Holder", 0, 0, {2, 2}, true);
  Object* bad = box("Bad", 0, 0, {1, 1}, false);
  Object* flat = box("Flat", 0, 0, {0, 0}, false);
  bad->setPosition(Vec3(std::nanf(""), 0, 0));
  LogCapture log;
  step();
  // A second step with the bad place still set, to show that the message is written once and not
  // at every step.
  step();
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"PHYSICS: Bad has a place or size that is not a number; its collider sits out"}));
  // A box of size zero still touches what it lies in, so Flat gets its contact while Bad is left
  // out.
  EXPECT_EQ(probe(holder).events, (std::vector<std::string>{"1:enter:Flat", "1:stay:Flat", "2:stay:Flat"}));
  // A finite place brings the collider back without re-enabling it: the holder's second enter is
  // Bad's, while Flat's contact goes on undisturbed with its third stay.
  bad->setPosition(Vec3(0, 0, 0));
  step();
  EXPECT_EQ(probe(holder).count("enter"), 2);
  EXPECT_EQ(probe(flat).count("stay"), 3);
}

TEST_F(PhysicsTest, EngineTeardownWithCollidersInContact) {
  box("Holder", 0, 0, {2, 2}, true);
  box("Item1", 0, 0, {1, 1}, false);
  step();
  // Starts before the reset so that anything logged while the engine goes down is caught.
  LogCapture log;
  engine.reset();  // and ASan checks nothing dangles
  EXPECT_EQ(log.lines(), std::vector<std::string>{}) << "ending with touching colliders is no error";
}

}  // namespace
