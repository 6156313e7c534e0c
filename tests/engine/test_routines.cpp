// Timed routines: when waits resume, who owns a routine and what stops it.

#include <stdexcept>

#include "core_support.h"

using namespace coretest;
using eng::Object;

namespace {

// Runs one scripted routine and notes the frame of every step.
class Waiter : public eng::Component {
 public:
  std::vector<long long> frames;  // frame of each step: [started, after wait 1, ...]
  std::vector<float> waits;       // seconds; a negative value means nextFrame()
  bool startInStart = true;

  eng::Routine script() {
    frames.push_back(eng::engine().frameCount());
    for (float w : waits) {
      if (w < 0)
        co_await eng::nextFrame();
      else
        co_await eng::wait(w);
      frames.push_back(eng::engine().frameCount());
    }
  }
  void start() override {
    if (startInStart) startRoutine(script());
  }
};

struct WaitCase {
  float frameTime;
  std::vector<float> waits;
  std::vector<long long> frames;  // started in frame 1's start
};

TEST(RoutineTimingTest, WaitsResumeOnTheFirstFrameAtOrAfterTheirTime) {
  const WaitCase cases[] = {
      {1.0f / 60, {1.0f}, {1, 61}},                                // a 1 s wait: 60 frames later, not 61
      {1.0f / 60, {0.5f}, {1, 31}},                                // 30 frames of 1/60 make 0.5 s
      {1.0f / 60, {0.0f}, {1, 2}},                                 // wait(0) is the next frame
      {1.0f / 60, {-1, -1}, {1, 2, 3}},                            // nextFrame twice
      {0.02f, {0.1f, 0.1f}, {1, 6, 11}}, {0.1f, {0.25f}, {1, 4}},  // 0.3 s is not enough, 0.4 is
      {1.0f / 30, {0.01f}, {1, 2}},                                // shorter than a frame: the next frame
      {1.0f / 60, {2.3f}, {1, 139}},                               // 138 frames = 2.3 s
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.waits) + " at " + std::to_string(c.frameTime));
    eng::Engine engine(testConfig(c.frameTime));
    auto* w = engine.scene().createObject("W")->addComponent<Waiter>();
    w->waits = c.waits;
    for (int i = 0; i < 200; ++i) engine.step();
    EXPECT_EQ(w->frames, c.frames);
    EXPECT_EQ(w->routineCount(), 0u);
  }
}

class RoutineTest : public EngineTest {};

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWait) {
  auto* w = make("W")->addComponent<Waiter>();
  w->startInStart = false;
  w->waits = {0.5f};
  w->startRoutine(w->script());
  EXPECT_EQ(w->frames, (std::vector<long long>{0}));
  EXPECT_EQ(w->routineCount(), 1u);
}

TEST_F(RoutineTest, DisabledComponentsKeepTheirRoutines) {
  auto* w = make("W")->addComponent<Waiter>();
  w->waits = {-1, -1};
  engine.step();
  w->setEnabled(false);
  steps(3);
  EXPECT_EQ(w->frames, (std::vector<long long>{1, 2, 3}));
}

// Plain endless ticker that counts its resumptions in a counter it does not own
// (the component itself may be freed while the test still looks).
class Ticker : public eng::Component {
 public:
  int* ticks = nullptr;
  eng::Routine tick() {
    for (;;) {
      co_await eng::nextFrame();
      ++*ticks;
    }
  }
};

struct StopCase {
  const char* name;
  void (*stop)(Object& parent, Object& holder, Ticker& t);
};

TEST_F(RoutineTest, DeactivationAndDestructionDropRoutines) {
  const StopCase cases[] = {
      {"deactivate the object", [](Object&, Object& h, Ticker&) { h.setActive(false); }},
      {"deactivate a parent", [](Object& p, Object&, Ticker&) { p.setActive(false); }},
      {"destroy the component", [](Object&, Object& h, Ticker& t) { h.destroyComponent(&t); }},
      {"destroy the object", [](Object&, Object& h, Ticker&) { eng::destroy(&h); }},
      {"destroy a parent", [](Object& p, Object&, Ticker&) { eng::destroy(&p); }},
      {"stop all", [](Object&, Object&, Ticker& t) { t.stopAllRoutines(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine.newEmptyScene();
    int ticks = 0;
    Object* parent = make("Parent");
    Object* holder = make("Holder", parent);
    auto* t = holder->addComponent<Ticker>();
    t->ticks = &ticks;
    t->startRoutine(t->tick());
    steps(2);
    EXPECT_EQ(ticks, 2);
    eng::Ref<Ticker> alive = eng::refTo(t);
    c.stop(*parent, *holder, *t);
    EXPECT_EQ(t->routineCount(), 0u);
    steps(1);
    EXPECT_EQ(ticks, 2);
    if (alive) {
      parent->setActive(true);
      holder->setActive(true);
      steps(2);
      EXPECT_EQ(ticks, 2);  // a stopped routine never comes back
    }
  }
}

// A routine that does something drastic to its own owner in the middle.
class SelfHarm : public eng::Component {
 public:
  enum What { DestroyObject, DeactivateObject, DestroySelf, StopAll, StartAnother } what = DestroyObject;
  int reachedEnd = 0;
  int second = 0;
  eng::Routine other() {
    ++second;
    co_await eng::nextFrame();
    ++second;
  }
  eng::Routine run() {
    co_await eng::nextFrame();
    switch (what) {
      case DestroyObject: eng::destroy(&object()); break;
      case DeactivateObject: object().setActive(false); break;
      case DestroySelf: object().destroyComponent(this); break;
      case StopAll: stopAllRoutines(); break;
      case StartAnother: startRoutine(other()); break;
    }
    co_await eng::nextFrame();
    ++reachedEnd;
  }
  void start() override { startRoutine(run()); }
};

TEST_F(RoutineTest, ARoutineMayDestroyOrStopItsOwnOwner) {
  for (auto what : {SelfHarm::DestroyObject, SelfHarm::DeactivateObject, SelfHarm::DestroySelf, SelfHarm::StopAll}) {
    SCOPED_TRACE(int(what));
    engine.newEmptyScene();
    Object* o = make("O");
    auto* s = o->addComponent<SelfHarm>();
    s->what = what;
    eng::Ref<SelfHarm> alive = eng::refTo(s);
    Probe* other = probe(make("Other"));
    steps(4);
    EXPECT_EQ(other->updates, 4);
    if (alive) {
      EXPECT_EQ(alive->reachedEnd, 0);
    }
  }
}

TEST_F(RoutineTest, RoutinesStartedInsideARoutineRunAtOnceThenFromTheNextFrame) {
  auto* s = make("O")->addComponent<SelfHarm>();
  s->what = SelfHarm::StartAnother;
  steps(2);  // frame 2: the first routine starts the second, which runs to its wait
  EXPECT_EQ(s->second, 1);
  steps(1);
  EXPECT_EQ(s->second, 2);
  EXPECT_EQ(s->reachedEnd, 1);
  EXPECT_EQ(s->routineCount(), 0u);
}

// Throws after its first wait, or at once.
class BadRoutine : public eng::Component {
 public:
  bool atOnce = false;
  eng::Routine run() {
    if (atOnce) throw std::runtime_error("early");
    co_await eng::nextFrame();
    throw std::runtime_error("late");
  }
};

TEST_F(RoutineTest, ExceptionsInRoutinesAreLogged) {
  eng::Registry::instance().add<BadRoutine>("BadRoutine");
  eng::LogCapture log;
  Object* o = make("Root");
  auto* late = make("Kid", o)->addComponent<BadRoutine>();
  late->startRoutine(late->run());
  auto* early = make("Early")->addComponent<BadRoutine>();
  early->atOnce = true;
  early->startRoutine(early->run());
  EXPECT_TRUE(log.contains("ERROR: Early (BadRoutine) in routine: early"));
  steps(2);
  EXPECT_TRUE(log.contains("ERROR: Root/Kid (BadRoutine) in routine: late"));
  EXPECT_EQ(late->routineCount(), 0u);
  EXPECT_EQ(early->routineCount(), 0u);
}

TEST_F(RoutineTest, RoutineOnAnInactiveObjectIsRefusedWithALogLine) {
  eng::LogCapture log;
  Object* o = make("Sleeping");
  o->setActive(false);
  auto* t = o->addComponent<Ticker>();
  t->startRoutine(t->tick());
  EXPECT_EQ(t->routineCount(), 0u);
  EXPECT_TRUE(log.containsSubstring("routine not started: Sleeping"));
}

}  // namespace
