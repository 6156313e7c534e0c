// Component lifecycle: awake, start, update order, activation, enabling, and
// containment of exceptions thrown by components.

#include <functional>
#include <stdexcept>

#include "core_support.h"

using namespace coretest;
using eng::Object;
using Lines = std::vector<std::string>;

namespace {

// Builds small object trees, hangs probes on them and compares the exact sequence of callbacks the
// probes write to one shared journal. Most tests clear the journal between phases, so each
// expectation covers only what happened since the last clear. Calls made directly by addComponent,
// setActive, setEnabled or destroy show up before the next step, while start and update need
// engine.step(). The exception tests read captured log lines instead, and the one that walks
// through the callbacks builds a new engine for each.
class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, MadeBeforeTheFirstFrameAllStartBeforeAnyUpdate) {
  Object* a = make("A");
  Object* b = make("B");
  probe(a);
  probe(b);
  EXPECT_EQ(journal(), (Lines{"A.awake", "A.onEnable", "B.awake", "B.onEnable"}));
  journal().clear();
  engine.step();
  EXPECT_EQ(journal(), (Lines{"A.start", "B.start", "A.update", "B.update"}));
  journal().clear();
  engine.step();
  // This second frame of 1/60 s also runs a fixed step, which probes count in fixedUpdates but do
  // not write to the journal.
  EXPECT_EQ(journal(), (Lines{"A.update", "B.update"}));
}

// Adds a probe to its object in its first update.
class Spawner : public eng::Component {
 public:
  void update() override {
    if (!spawned) object().addComponent<Probe>();
    spawned = true;
  }
  // Without this flag every update would add one more probe.
  bool spawned = false;
};

TEST_F(LifecycleTest, ComponentMadeDuringAFrameStartsAtTheNextFrame) {
  Object* o = make("O");
  o->addComponent<Spawner>();
  engine.step();
  // The object is active, so addComponent itself runs awake and onEnable. The frame's start pass
  // is already over by then, and the new probe must not get an update before its start.
  EXPECT_EQ(journal(), (Lines{"O.awake", "O.onEnable"}));  // awake at once, no start, no update
  journal().clear();
  engine.step();
  EXPECT_EQ(journal(), (Lines{"O.start", "O.update"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
  Object* parent = make("Parent");
  // Deactivated before the kid exists, so the kid is never active in the hierarchy and adding its
  // probe wakes nothing.
  parent->setActive(false);
  Object* kid = make("Kid", parent);
  probe(kid);
  engine.step();
  EXPECT_TRUE(journal().empty());

  parent->setActive(true);
  EXPECT_EQ(journal(), (Lines{"Kid.awake", "Kid.onEnable"}));
  journal().clear();
  engine.step();
  EXPECT_EQ(journal(), (Lines{"Kid.start", "Kid.update"}));

  journal().clear();
  parent->setActive(false);
  parent->setActive(true);
  EXPECT_EQ(journal(), (Lines{"Kid.onDisable", "Kid.onEnable"}));  // awake and start happen once
  engine.step();
  // The step after the off and on again must not repeat start, though it may write an update.
  EXPECT_EQ(entriesOf("Kid.start").size(), 0u);
}

TEST_F(LifecycleTest, ActivationReachesOnlyEnabledComponentsOfActiveChildren) {
  Object* root = make("Root");
  Object* on = make("On", root);
  Object* off = make("Off", root);
  probe(on);
  // The tag replaces the object's name in the journal, so a wrong call to this probe would show as
  // "disabled.onDisable" and not pass for one of On's.
  Probe* disabled = probe(on, "disabled");
  probe(off);
  off->setActive(false);
  disabled->setEnabled(false);
  journal().clear();

  root->setActive(false);
  // Off was inactive and the second probe disabled already, so for both nothing changes when the
  // root goes off or comes back.
  EXPECT_EQ(journal(), (Lines{"On.onDisable"}));
  journal().clear();
  root->setActive(true);
  EXPECT_EQ(journal(), (Lines{"On.onEnable"}));
  journal().clear();
  root->setActive(true);  // no change, no calls
  EXPECT_TRUE(journal().empty());
}

TEST_F(LifecycleTest, DisabledComponentsGetNoUpdatesAndStartWhenEnabled) {
  Object* o = make("O");
  Probe* p = probe(o);
  p->setEnabled(false);
  // The repeat must do nothing: the journal below holds a single onDisable.
  p->setEnabled(false);
  steps(3);
  EXPECT_EQ(p->updates, 0);
  // Three frames make 0.05 s, enough for two fixed steps of 0.02 s had the probe been enabled.
  EXPECT_EQ(p->fixedUpdates, 0);
  EXPECT_EQ(journal(), (Lines{"O.awake", "O.onEnable", "O.onDisable"}));
  journal().clear();
  p->setEnabled(true);
  engine.step();
  // onEnable comes from setEnabled, start and update from the step. Awake ran when the probe was
  // added and does not come again.
  EXPECT_EQ(journal(), (Lines{"O.onEnable", "O.start", "O.update"}));
}

TEST_F(LifecycleTest, ComponentsOfInactiveObjectsGetNoCallbacksFromTheLoop) {
  Object* o = make("O");
  Probe* p = probe(o);
  steps(6);
  EXPECT_EQ(p->updates, 6);
  // Six frames of 1/60 s make 0.1 s, which holds five fixed steps of 0.02 s; the first frame is
  // too short for one.
  EXPECT_EQ(p->fixedUpdates, 5);
  o->setActive(false);
  steps(6);
  EXPECT_EQ(p->updates, 6);
  EXPECT_EQ(p->fixedUpdates, 5);
}

// The loop keeps its lists of components from frame to frame; every change
// of the scene made between two frames reaches the next frame, in hierarchy
// order.
TEST_F(LifecycleTest, ChangesBetweenFramesReachTheNextFrameInHierarchyOrder) {
  struct Case {
    const char* what;
    // A std::function because one of the changes captures, which a plain function pointer cannot
    // hold.
    std::function<void(Object* root, Object* a, Object* b, Object* off)> change;
    Lines expected;
  };
  const Case cases[] = {
      {"nothing", [](Object*, Object*, Object*, Object*) {}, {"A.update", "B.update"}},
      {"B deactivated", [](Object*, Object*, Object* b, Object*) { b->setActive(false); }, {"A.update"}},
      {"Off activated",
       [](Object*, Object*, Object*, Object* off) { off->setActive(true); },
       {"Off.start", "A.update", "B.update", "Off.update"}},
      {"A moved under the inactive Off",
       [](Object*, Object* a, Object*, Object* off) { a->setParent(off); },
       {"B.update"}},
      {"A moved to the end of the roots",
       [](Object*, Object* a, Object*, Object*) { a->setParent(nullptr); },
       {"B.update", "A.update"}},
      {"B's probe destroyed",
       [](Object*, Object*, Object* b, Object*) { b->destroyComponent(b->getComponent<Probe>()); },
       {"A.update"}},
      {"A destroyed", [](Object* root, Object* a, Object*, Object*) { root->scene().destroy(a); }, {"B.update"}},
      {"a probe added to Root",
       [&](Object* root, Object*, Object*, Object*) { probe(root); },
       {"Root.start", "Root.update", "A.update", "B.update"}},
      {"a copy of A",
       [](Object* root, Object* a, Object*, Object*) { root->scene().instantiate(*a); },
       {"A.start", "A.update", "B.update", "A.update"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine.newEmptyScene(0);
    Object* root = make("Root");
    Object* a = make("A", root);
    Object* b = make("B", root);
    // A root made after Root, so its probe comes last in hierarchy order.
    Object* off = make("Off");
    off->setActive(false);
    probe(a);
    probe(b);
    probe(off);
    // Lets A and B start and the loop build its lists, so that the change meets lists already in
    // use.
    steps(2);
    c.change(root, a, b, off);
    // Drops what the change itself called, such as awake, onDisable or onDestroy; the expected
    // lines hold only the starts and updates of the one step that follows.
    journal().clear();
    engine.step();
    EXPECT_EQ(journal(), c.expected);
  }
}

// Throws once from the callback named in `where`.
class Thrower : public eng::Component {
 public:
  std::string where;
  // Clears `where` before throwing, since nothing after the throw runs. Later calls of the same
  // callback then pass, which is why exactly one log line is expected.
  void check(const char* w) {
    if (where != w) return;
    where.clear();
    throw std::runtime_error("boom");
  }
  void awake() override { check("awake"); }
  void start() override { check("start"); }
  void update() override { check("update"); }
  void fixedUpdate() override { check("fixedUpdate"); }
  void onEnable() override { check("onEnable"); }
  void onDisable() override { check("onDisable"); }
  void onDestroy() override { check("onDestroy"); }
  void onApplicationQuit() override { check("onApplicationQuit"); }
};

TEST(ExceptionContainmentTest, EscapingExceptionsAreLoggedWithPathTypeAndCallbackAndTheFrameGoesOn) {
  // The name given here is the one the log line shows in brackets.
  eng::Registry::instance().add<Thrower>("Thrower");
  const char* callbacks[] = {"awake",    "start",     "update",    "fixedUpdate",
                             "onEnable", "onDisable", "onDestroy", "onApplicationQuit"};
  for (const char* where : callbacks) {
    SCOPED_TRACE(where);
    eng::Engine engine(testConfig());
    eng::LogCapture log;
    Object* root = engine.scene().createObject("Play");
    Object* o = engine.scene().createObject("GamePlay", root);
    // Added while inactive so that `where` is set before awake.
    o->setActive(false);
    o->addComponent<Thrower>()->where = where;
    // Comes after Play among the roots, so its updates run after the thrower's and show that the
    // rest of the frame still happens.
    Probe* after = engine.scene().createObject("After")->addComponent<Probe>();
    o->setActive(true);
    engine.step();
    // The second step is needed for fixedUpdate: one frame of 1/60 s is shorter than the 0.02 s
    // fixed step, two are longer.
    engine.step();
    // Quit comes while the object is still active, because components of inactive objects get no
    // onApplicationQuit. Deactivating then brings onDisable, and destroying the root brings
    // onDestroy, so one script reaches all eight callbacks.
    engine.quit();
    o->setActive(false);
    eng::destroy(root);
    EXPECT_EQ(log.count(std::string("ERROR: Play/GamePlay (Thrower) in ") + where + ": boom"), 1u)
        << ::testing::PrintToString(log.lines());
    EXPECT_EQ(after->updates, 2);
  }
  // This test has no fixture, and the probes of its engines have written to the shared journal.
  journal().clear();
}

// Not registered: its name comes from the C++ type.
class UnregisteredThing : public eng::Component {
 public:
  // An int carries no message, so the log can only say "unknown exception".
  void update() override { throw 42; }
};

TEST_F(LifecycleTest, UnregisteredTypesAreNamedByTheirCppName) {
  eng::LogCapture log;
  Object* o = make("X");
  auto* c = o->addComponent<UnregisteredThing>();
  // Looks for a part of the name, as the C++ name may also carry the namespace or be mangled. The
  // log check below starts inside the name for the same reason.
  EXPECT_NE(c->typeName().find("UnregisteredThing"), std::string::npos);
  engine.step();
  EXPECT_TRUE(log.containsSubstring("UnregisteredThing) in update: unknown exception"));
}

TEST_F(LifecycleTest, DestroyCallsDisableThenDestroyOnlyForAwokenComponents) {
  Object* live = make("Live");
  probe(live);
  Object* sleeping = make("Sleeping");
  sleeping->setActive(false);
  probe(sleeping);
  journal().clear();
  eng::destroy(live);
  eng::destroy(sleeping);
  // Sleeping's probe was added to an inactive object and never awoke, so it gets neither call.
  // Live's two calls are there without a step in between.
  EXPECT_EQ(journal(), (Lines{"Live.onDisable", "Live.onDestroy"}));
}

}  // namespace
