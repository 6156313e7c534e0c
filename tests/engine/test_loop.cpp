// The frame loop: fixed steps, clocks, quitting and loading scenes by number.

#include "core_support.h"
#include "engine/data/prefs.h"

using namespace coretest;
using eng::Object;
using Lines = std::vector<std::string>;

namespace {

// One entry of `perFrame` is needed for each of the `frames`, as the whole vector is compared with
// the counts.
struct StepCase {
  float frameTime;
  int frames;
  std::vector<int> perFrame;  // fixed steps in each frame
};

// Counts fixed steps per frame and checks the frame time seen inside them.
class StepCounter : public eng::Component {
 public:
  // The test appends a zero before each step and fixedUpdate raises the last entry. An entry must
  // therefore exist before the engine steps, as back() on an empty vector is undefined.
  std::vector<int> perFrame;
  float seenDelta = 0;
  // This starts true and is combined with each reading, so a single fixed step run without the
  // engine's flag leaves it false for good.
  bool sawFixedFlag = true;
  void fixedUpdate() override {
    seenDelta = eng::deltaTime();
    sawFixedFlag = sawFixedFlag && eng::engine().inFixedStep();
    perFrame.back()++;
  }
};

TEST(FixedStepTest, StepsRunAsOftenAsTheAccumulatedTimeAsks) {
  const StepCase cases[] = {
      {1.0f / 60, 6, {0, 1, 1, 1, 1, 1}},  // steps on 5 of 6 frames
      {0.02f, 5, {1, 1, 1, 1, 1}},        {0.05f, 4, {2, 3, 2, 3}}, {0.01f, 6, {0, 1, 0, 1, 0, 1}}, {0.1f, 2, {5, 5}},
      {1.0f / 30, 3, {1, 2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frameTime);
    eng::Engine engine(testConfig(c.frameTime));
    auto* counter = engine.scene().createObject("C")->addComponent<StepCounter>();
    for (int i = 0; i < c.frames; ++i) {
      counter->perFrame.push_back(0);
      engine.step();
    }
    EXPECT_EQ(counter->perFrame, c.perFrame);
    EXPECT_FLOAT_EQ(counter->seenDelta, 0.02f);
    EXPECT_TRUE(counter->sawFixedFlag);
    EXPECT_FLOAT_EQ(engine.deltaTime(), c.frameTime);
    EXPECT_FALSE(engine.inFixedStep());
  }
}

TEST(FixedStepTest, LongRunsKeepTheStepRate) {
  eng::Engine engine(testConfig(1.0f / 60));
  auto* counter = engine.scene().createObject("C")->addComponent<StepCounter>();
  // A single entry gathers the steps of all 600 frames. An error that built up in the accumulated
  // time would show as 499 or 501.
  counter->perFrame.push_back(0);
  for (int i = 0; i < 600; ++i) engine.step();
  EXPECT_EQ(counter->perFrame[0], 500);  // 10 s of 0.02 s steps
}

class LoopTest : public EngineTest {};

TEST_F(LoopTest, ClocksAdvancePerFrame) {
  EXPECT_EQ(engine.frameCount(), 0);
  EXPECT_FALSE(engine.splashShowing()) << "the desktop has no start-up splash";
  steps(3);
  EXPECT_EQ(engine.frameCount(), 3);
  EXPECT_NEAR(engine.time(), 3.0 / 60, 1e-6);
  EXPECT_NEAR(engine.timeSinceLevelLoad(), 3.0f / 60, 1e-6);
  engine.newEmptyScene(2);
  EXPECT_EQ(engine.scene().number(), 2);
  EXPECT_NEAR(engine.timeSinceLevelLoad(), 0.0f, 1e-6);
  engine.step();
  EXPECT_NEAR(engine.timeSinceLevelLoad(), 1.0f / 60, 1e-6);
  EXPECT_NEAR(engine.time(), 4.0 / 60, 1e-6);
}

TEST_F(LoopTest, RunStopsAfterMaxFramesAndCallsTheHookEveryFrame) {
  int hooks = 0;
  engine.setFrameHook([&] { ++hooks; });
  // The argument is a cap on frames. Without one, as in the quit test below, run() goes on until
  // something asks to quit.
  engine.run(7);
  EXPECT_EQ(engine.frameCount(), 7);
  EXPECT_EQ(hooks, 7);
}

// Asks the engine to quit in its third update.
class Quitter : public eng::Component {
 public:
  int updates = 0;
  void update() override {
    // The request comes in the middle of the third frame. That frame is still finished and
    // counted, so the frame count ends at 3.
    if (++updates == 3) eng::engine().quit();
  }
};

TEST_F(LoopTest, QuitEndsRunAfterTheFrameAndCallsEveryActiveComponentOnce) {
  make("Q")->addComponent<Quitter>();
  probe(make("A"));
  Object* off = make("Off");
  probe(off);
  off->setActive(false);
  Object* disabled = make("Disabled");
  // Here the component is disabled but its object stays active, and it still gets
  // onApplicationQuit. Off has an enabled component on an inactive object and gets none, so the
  // object's state decides.
  probe(disabled)->setEnabled(false);
  journal().clear();
  engine.run();
  EXPECT_EQ(engine.frameCount(), 3);
  EXPECT_TRUE(engine.quitting());
  Lines quits;
  // The three frames also leave start and update entries, so the quit calls are picked out before
  // comparing.
  for (const auto& e : journal())
    if (e.find("onApplicationQuit") != std::string::npos) quits.push_back(e);
  EXPECT_EQ(quits, (Lines{"A.onApplicationQuit", "Disabled.onApplicationQuit"}));
  engine.quit();  // once per engine
  // An engine that is quitting runs no more frames, so the count stays at 3.
  engine.run();   // returns at once
  EXPECT_EQ(engine.frameCount(), 3);
  EXPECT_EQ(entriesOf("A.onApplicationQuit").size(), 1u);
}

// Deletes a key when the application quits, as the shell does with level progress.
class ForgetOnQuit : public eng::Component {
 public:
  void onApplicationQuit() override { eng::engine().prefs().deleteKey("game_order_1"); }
};

TEST_F(LoopTest, QuitBetweenFramesCallsBackAtOnce) {
  engine.prefs().setInt("game_order_1", 4);
  make("L")->addComponent<ForgetOnQuit>();
  // Reaching the frame cap is not quitting: the callback has not run and the key is still there.
  engine.run(5);
  EXPECT_TRUE(engine.prefs().hasKey("game_order_1"));
  // No frame is running, so the callbacks run within this call. They can still use the engine and
  // its prefs.
  engine.quit();
  EXPECT_FALSE(engine.prefs().hasKey("game_order_1"));
}

// --- scenes by number -----------------------------------------------------------

void registerProbe() {
  eng::Registry::instance().add<Probe>(
      "CoreProbe", [](eng::TypeBuilder<Probe>& t) { t.field("tag", &Probe::tag).field("value", &Probe::value); });
}

// The scene files are written before the engine is made on their folder. Scene 4 names a component
// that is not registered, and no scene 9 exists; the failure test relies on both.
class SceneLoadTest : public ::testing::Test {
 protected:
  SceneLoadTest() {
    registerProbe();
    journal().clear();
    assets.writeScene(1, R"(<scene number="1">
  <object name="Keeper" persistent="true"><CoreProbe tag="keeper"/></object>
  <object name="Menu"><CoreProbe tag="menu"/></object>
</scene>)");
    assets.writeScene(2, R"(<scene number="2" background="#102030">
  <object name="Game"><CoreProbe tag="game"/><object name="Kid"><CoreProbe tag="kid"/></object></object>
</scene>)");
    assets.writeScene(4, R"(<scene number="4"><object name="Broken"><NoSuchThing/></object></scene>)");
    auto config = testConfig();
    config.assetDir = assets.root();
    engine = std::make_unique<eng::Engine>(config);
  }
  ~SceneLoadTest() override {
    // The engine goes first, so callbacks fired while it is torn down are cleared from the journal
    // as well.
    engine.reset();
    journal().clear();
  }
  // Members are destroyed in reverse order, so the assets declared here outlast the engine that
  // reads them.
  TempAssets assets;
  std::unique_ptr<eng::Engine> engine;
};

// Loads another scene from its update.
class SceneSwitcher : public eng::Component {
 public:
  int target = 2;
  bool asked = false;
  bool accepted = false;
  void update() override {
    if (asked) return;
    asked = true;
    accepted = context().loadScene(target);
    journal().push_back("switch asked");
  }
};

// A component reaches the engine that runs it through its scene, in every
// way a scene comes to be: the first one, one loaded from a file (its kept
// objects included) and one made empty. A scene no engine runs has none, and
// asking throws rather than reaching some other engine.
TEST_F(SceneLoadTest, EveryScenesComponentsReachTheirEngineAndABareScenesThrow) {
  eng::Context* expected = engine.get();
  EXPECT_EQ(&engine->scene().context(), expected);
  ASSERT_TRUE(engine->loadSceneNow(1));
  auto* keeper = engine->scene().find("Keeper")->getComponent<Probe>();
  ASSERT_TRUE(keeper);
  EXPECT_EQ(&keeper->context(), expected);
  ASSERT_TRUE(engine->loadSceneNow(2));
  EXPECT_EQ(&engine->scene().find("Kid")->getComponent<Probe>()->context(), expected);
  EXPECT_EQ(&keeper->context(), expected);
  EXPECT_EQ(&keeper->context().scene(), &engine->scene());
  eng::Scene& fresh = engine->newEmptyScene(7);
  EXPECT_EQ(&fresh.createObject("Late")->addComponent<Probe>()->context(), expected);

  eng::Scene bare(9);
  eng::Object* loose = bare.createObject("Loose");
  EXPECT_THROW(loose->addComponent<Probe>()->context(), std::logic_error);
}

TEST_F(SceneLoadTest, LoadReplacesAllButKeptObjectsAndStartsBeforeTheFirstUpdate) {
  ASSERT_TRUE(engine->loadSceneNow(1));
  EXPECT_EQ(engine->scene().number(), 1);
  engine->step();
  engine->scene().find("Menu")->addComponent<SceneSwitcher>();
  journal().clear();
  engine->step();  // the switch is asked during this frame and done at its end
  Lines expected{"keeper.update", "menu.update",   "switch asked", "menu.onDisable", "menu.onDestroy",
                 "game.awake",    "game.onEnable", "kid.awake",    "kid.onEnable"};
  EXPECT_EQ(journal(), expected);
  EXPECT_EQ(engine->scene().number(), 2);
  EXPECT_EQ(engine->scene().background(), (eng::Color{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1}));
  EXPECT_NEAR(engine->timeSinceLevelLoad(), 0.0f, 1e-6);
  ASSERT_EQ(engine->scene().roots().size(), 2u);
  EXPECT_EQ(engine->scene().roots()[0]->name(), "Keeper");
  EXPECT_EQ(engine->scene().roots()[1]->name(), "Game");
  journal().clear();
  engine->step();
  EXPECT_EQ(journal(), (Lines{"game.start", "kid.start", "keeper.update", "game.update", "kid.update"}));
}

// Marking a child to survive keeps its whole root, with every object under
// it, through a scene load; nothing else of the old scene is kept.
TEST_F(SceneLoadTest, MarkingAChildKeepsItsWholeRootAcrossALoad) {
  ASSERT_TRUE(engine->loadSceneNow(1));
  eng::Object* trunk = engine->scene().createObject("Trunk");
  engine->scene().createObject("Branch", trunk);
  eng::Object* leaf = engine->scene().createObject("Leaf", trunk);
  engine->scene().createObject("Loose");
  // The mark is set on a grandchild of the scene, not on its root. Branch was never marked and is
  // kept because it shares that root.
  leaf->dontDestroyOnLoad();
  ASSERT_TRUE(engine->loadSceneNow(2));
  eng::Object* kept = engine->scene().find("Trunk");
  ASSERT_NE(kept, nullptr);
  // The same pointer comes back, so the object itself survives and is not replaced by a copy.
  EXPECT_EQ(kept, trunk);
  EXPECT_NE(kept->findChild("Branch"), nullptr);
  EXPECT_EQ(kept->findChild("Leaf"), leaf);
  EXPECT_EQ(engine->scene().find("Loose"), nullptr);
  EXPECT_EQ(engine->scene().find("Menu"), nullptr);
}

TEST_F(SceneLoadTest, ABrokenOrMissingSceneKeepsTheCurrentOne) {
  ASSERT_TRUE(engine->loadSceneNow(1));
  engine->step();
  journal().clear();
  eng::LogCapture log;
  EXPECT_FALSE(engine->loadSceneNow(4));
  EXPECT_TRUE(log.containsSubstring("scenes/scene4.xml:1: unknown component \"NoSuchThing\""));
  EXPECT_FALSE(engine->loadSceneNow(9));
  // A number without a scene is refused when it is asked for. Scene 4 exists, so the same request
  // for it further down is accepted and fails only when the file is read at the end of the frame.
  EXPECT_FALSE(engine->loadScene(9));
  EXPECT_TRUE(log.containsSubstring("no scene 9"));
  EXPECT_EQ(engine->scene().number(), 1);
  EXPECT_NE(engine->scene().find("Menu"), nullptr);
  EXPECT_TRUE(journal().empty());  // nothing destroyed, nothing of the broken file awoken

  // Asked during a frame: the damage shows at the end of the frame; the scene stays.
  auto* s = engine->scene().find("Menu")->addComponent<SceneSwitcher>();
  // Start-up values can be set here because the component's first update does not come before the
  // next step.
  s->target = 4;
  engine->step();
  // Reading `s` after the failed load relies on Menu having survived it.
  EXPECT_TRUE(s->accepted);
  EXPECT_EQ(engine->scene().number(), 1);
  EXPECT_NE(engine->scene().find("Menu"), nullptr);
  EXPECT_EQ(engine->scene().findAny("Broken"), nullptr);
}

}  // namespace
