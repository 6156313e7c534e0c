// The play field under the touches and states that used to leave a level
// that cannot end: a finger held down across a level reset, a drag from the
// scene's first frame, a grab right after a release, a last-item hint with no
// item free, idle time carried into the next level, an empty board, and
// stored numbers at their limits.

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/animation/animation.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui.h"
#include "game/shell/loading_script.h"
#include "game_scene_fixture.h"
#include "headless_config.h"

namespace kidsort_test {
namespace {

using game::DragDrop;

class Recovery : public GameScene {
 protected:
  // Loads the game scene without running a frame; `prepare` fills the
  // preference store first.
  template <class F>
  void open(F prepare, const std::filesystem::path& assets = {}) {
    resetShared();
    engine = std::make_unique<eng::Engine>(test_paths::headlessConfig(7, assets.empty() ? assetDir() : assets));
    game::registerGameComponents(engine->registry());
    prepare(engine->prefs());
    ASSERT_TRUE(engine->loadSceneNow(3));
  }
  game::Tutorial* hand() { return eng::find("TutorialOrigin")->getComponent<game::Tutorial>(); }
  static eng::Vec3 home(eng::Object& o) {
    auto& it = itemOf(o);
    return {it.FirstX, it.FirstY, 0};
  }
  bool isHome(eng::Object& o) { return glm::distance(o.position(), home(o)) < 0.11f; }
  float fadeAlpha() { return eng::find("fade")->getComponent<eng::Image>()->color.a; }
};

// The last item is dropped off-centre on its holder, touched again while it
// slides in, and the finger stays down until the next level is laid out and
// then moves over a holder and lifts. The new level's item under the finger
// is not carried off, and the level can be finished.
TEST_F(Recovery, AFingerHeldAcrossTheLevelResetHoldsNothingInTheNextLevel) {
  load(1);
  DragDrop* dd = dragDrop();
  eng::Object* it = item(1);
  eng::Object* right = holderFor(itemOf(*it).Properity, true);
  ASSERT_NE(right, nullptr);
  DragDrop::Score = 1;  // the others are placed
  const eng::Vec3 offCentre = right->position() + eng::Vec3{0.8f, 0.3f, 0};
  drag(*it, offCentre);
  ASSERT_TRUE(stepUntil([&] { return itemOf(*it).Position == 3; }, 30));
  ASSERT_TRUE(itemOf(*it).TrueSlotFlag) << "still sliding in";
  press(it->position());
  EXPECT_EQ(dd->currentItem(), it);
  ASSERT_TRUE(stepUntil([&] { return dd->FinishFlag; }, 120));
  ASSERT_TRUE(stepUntil([&] { return !dd->FinishFlag; }, 300)) << "the next level is laid out";

  EXPECT_EQ(dd->currentItem(), nullptr) << "the reset ends the drag";
  EXPECT_FALSE(DragDrop::DragFlag);
  eng::Object* now = item(1);
  ASSERT_NE(now, nullptr);
  const eng::Vec3 start = now->position();
  eng::Object* wrong = holderFor(itemOf(*now).Properity, false);
  ASSERT_NE(wrong, nullptr);
  for (int k = 1; k <= 10; ++k) moveTo(start + (wrong->position() - start) * (k / 10.0f));
  release(wrong->position());
  step(120);
  if (it->activeInHierarchy()) {
    EXPECT_LT(glm::distance(it->position(), home(*it)), 0.11f) << "the item once held is at its start place";
  }
  for (const auto& c : layout()->children()) {
    SCOPED_TRACE(c->name());
    EXPECT_LT(glm::distance(c->position(), home(*c)), 0.11f) << "nothing left the start places";
    EXPECT_EQ(itemOf(*c).Position, 1);
  }
}

// Whatever left an unheld item away from its start place with the state of
// an untouched item, it makes its way home and settles there.
TEST_F(Recovery, AnUnheldItemAwayFromHomeGoesHome) {
  load(2);
  for (const eng::Vec3 away : {eng::Vec3{0, -2.3f, 0}, eng::Vec3{-2, -2.3f, -1}}) {
    eng::Object* it = item(4);
    game::Item& data = itemOf(*it);
    it->setPosition(away);
    data.Position = 1;
    data.TouchFlag = false;
    it->getComponent<eng::SpriteRenderer>()->sortingOrder = 20;
    ASSERT_TRUE(stepUntil([&] { return isHome(*it); }, 240));
    step(2);
    EXPECT_FLOAT_EQ(it->position().z, 0);
    EXPECT_EQ(it->getComponent<eng::SpriteRenderer>()->sortingOrder, 2);
  }
}

// A touch that begins in the game scene's very first frame drags and drops
// its item like a touch of any other frame.
TEST_F(Recovery, ADragFromTheScenesFirstFrameGoesHome) {
  open([](eng::Prefs& p) { p.setInt("game_type", 1); });
  eng::Object* it = nullptr;
  // The item objects stand at their places before the level is built.
  eng::Object* group = eng::scene().findAny("EightObjects");
  ASSERT_NE(group, nullptr);
  const eng::Vec3 at = group->child(2)->position();
  press(at);  // frame 1: the level is built and the touch begins
  it = item(3);
  ASSERT_NE(it, nullptr);
  ASSERT_EQ(dragDrop()->currentItem(), it) << "the first-frame touch took the item";
  const eng::Vec3 ground = emptyGround(*it);
  for (int k = 1; k <= 10; ++k) moveTo(at + (ground - at) * (k / 10.0f));
  EXPECT_NEAR(it->position().x, ground.x, 0.05f);
  release(ground);
  ASSERT_TRUE(stepUntil([&] { return isHome(*it); }, 240)) << "stranded at " << it->position().x;
  step(2);
  EXPECT_EQ(it->getComponent<eng::SpriteRenderer>()->sortingOrder, 2);
  EXPECT_EQ(itemOf(*it).Position, 2);
}

// A second item touched in the frame right after a release stays in the
// finger while the first release's delayed handling finishes.
TEST_F(Recovery, AQuickSecondGrabHoldsItsItem) {
  load(1);
  eng::Object* a = item(2);
  eng::Object* b = item(5);
  press(a->position());
  moveTo(emptyGround(*a));
  release(emptyGround(*a));
  press(b->position());  // the next frame
  EXPECT_EQ(dragDrop()->currentItem(), b);
  const eng::Vec3 from = b->position();
  const eng::Vec3 to = from + eng::Vec3{0.5f, -2.0f, 0};
  for (int k = 1; k <= 8; ++k) moveTo(from + (to - from) * (k / 8.0f));
  EXPECT_EQ(dragDrop()->currentItem(), b);
  EXPECT_TRUE(itemOf(*b).TouchFlag);
  EXPECT_TRUE(DragDrop::DragFlag);
  EXPECT_NEAR(b->position().x, to.x, 0.05f);
  EXPECT_NEAR(b->position().y, to.y, 0.05f);
  release(to);
  step(2);
  EXPECT_EQ(dragDrop()->currentItem(), nullptr);
  EXPECT_FALSE(DragDrop::DragFlag);
}

// With one item left, the child idles and then drops it on a wrong holder;
// the idle time runs out while the item is locked. The hint waits for the
// item to be free instead of gliding to nowhere and being spent.
TEST_F(Recovery, TheLastItemHintWaitsForTheItemToBeFree) {
  load(1);
  DragDrop* dd = dragDrop();
  eng::Object* last = item(3);
  for (const auto& c : layout()->children()) {
    if (c.get() == last) continue;
    c->getComponent<eng::SpriteRenderer>()->setEnabled(false);
    c->getComponent<eng::BoxCollider2D>()->setEnabled(false);
  }
  DragDrop::Score = 1;
  stepSeconds(6.5f);
  const size_t copies = hand()->object().childCount();
  eng::Object* wrong = holderFor(itemOf(*last).Properity, false);
  drag(*last, wrong->position());
  ASSERT_TRUE(stepUntil([&] { return last->name().starts_with("_"); }, 10)) << "refused and locked";
  eng::LogCapture log;
  ASSERT_TRUE(stepUntil([&] { return log.contains("LAST OBJ-----------------------------"); }, 50));
  EXPECT_TRUE(last->name().starts_with("_")) << "the idle time ran out while the item was locked";
  step(2);
  EXPECT_FALSE(dd->LastObjFlag) << "not spent on a locked item";
  EXPECT_FALSE(hand()->LastObjFlag) << "not started";
  EXPECT_EQ(hand()->object().childCount(), copies) << "no copy";

  ASSERT_TRUE(stepUntil([&] { return dd->LastObjFlag; }, 60 * 20)) << "given once the item is free";
  EXPECT_TRUE(hand()->LastObjFlag);
  EXPECT_EQ(hand()->object().childCount(), copies + 1);
  EXPECT_EQ(hand()->targetItem(0), home(*last));
}

// Idle time counted while one level ends does not shorten the wait for the
// next level's first hint.
TEST_F(Recovery, TheIdleCounterStartsAfreshWithEachLevel) {
  load(1);
  DragDrop* dd = dragDrop();
  DragDrop::Score = 1;
  stepSeconds(5.5f);
  ASSERT_GT(dd->TutorialCounter, 5.0f);
  ASSERT_TRUE(runToNextLevel());
  EXPECT_LT(dd->TutorialCounter, 0.1f);
  const bool handBefore = hand()->enabled();
  stepSeconds(6.5f);
  EXPECT_EQ(hand()->enabled(), handBefore) << "no hint before 7 idle seconds";
  EXPECT_GT(dd->TutorialCounter, 6.0f);
}

// A copy of the built assets whose catalogue can be damaged at will.
class AssetCopy {
 public:
  AssetCopy() {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("kidsort_recovery_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::copy(assetDir(), dir_, std::filesystem::copy_options::recursive);
  }
  ~AssetCopy() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void damageCatalogue() { std::ofstream(dir_ / "ShapeObjects" / "objects.xml") << "<Objects><Item>"; }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// With no level built (no game type saved, an unknown one, or a catalogue
// that cannot be read) the board is left empty: no level end, no stored
// order advanced, no hint, no white cover, and the back button works.
TEST_F(Recovery, WithNoLevelBuiltTheEmptyBoardStaysUsable) {
  AssetCopy damaged;
  damaged.damageCatalogue();
  struct Case {
    const char* what;
    int type;  // 0: no key stored
    bool damage;
    const char* key;
  };
  const Case cases[] = {
      {"no game type saved", 0, false, "game_order_0"},
      {"an unknown game type", 99, false, "game_order_99"},
      {"a catalogue that cannot be read", 1, true, "game_order_1"},
  };
  for (const auto& c : cases) {
    // A fresh run has a class-wide score of 0; an earlier visit leaves its own.
    for (int stale : {0, 9}) {
      SCOPED_TRACE(std::string(c.what) + ", score left at " + std::to_string(stale));
      eng::LogCapture log;
      open(
          [&](eng::Prefs& p) {
            if (c.type) p.setInt("game_type", c.type);
          },
          c.damage ? damaged.dir() : std::filesystem::path());
      DragDrop::Score = DragDrop::MaxScore = stale;
      stepSeconds(10);
      EXPECT_EQ(engine->prefs().getInt(c.key), 1) << "1 is stored and not advanced";
      EXPECT_FALSE(dragDrop()->FinishFlag);
      EXPECT_FALSE(log.containsSubstring("WAIT:"));
      EXPECT_FALSE(hand()->enabled()) << "no hint on an empty board";
      EXPECT_FLOAT_EQ(fadeAlpha(), 0.0f);
      if (c.type == 99) {
        EXPECT_EQ(log.count("LEVEL: unknown game type 99; no level is built"), 1u);
      }
      eng::Object* back = eng::find("BackButton");
      ASSERT_NE(back, nullptr);
      back->getComponent<eng::Button>()->click();
      auto* loading = eng::find("Loading")->getComponent<game::LoadingScript>();
      EXPECT_TRUE(loading->isActive) << "the back button leads out";
      engine.reset();
    }
  }
}

// A level after which the next cannot be built (the catalogue was damaged in
// the meantime) leaves the board empty and uncovered, and ends nothing more.
TEST_F(Recovery, ALevelWhoseSuccessorCannotBeBuiltLeavesAnUncoveredBoard) {
  AssetCopy assets;
  open([](eng::Prefs& p) { p.setInt("game_type", 1); }, assets.dir());
  step();
  ASSERT_GT(DragDrop::MaxScore, 0);
  assets.damageCatalogue();
  eng::LogCapture log;
  finishLevelNow();
  step();
  stepSeconds(8);
  EXPECT_EQ(log.count("CONT"), 1u);
  EXPECT_EQ(engine->prefs().getInt("game_order_1"), 2) << "one level end, one advance";
  EXPECT_TRUE(stepUntil([&] { return fadeAlpha() == 0.0f; }, 120)) << "the white cover is taken away";
  EXPECT_FALSE(hand()->enabled());
  stepSeconds(5);
  EXPECT_EQ(engine->prefs().getInt("game_order_1"), 2);
  EXPECT_EQ(log.count("CONT"), 1u);
}

// The level order stops at the largest integer; the level there is built as
// any far level is.
TEST_F(Recovery, TheLevelOrderStopsAtTheLargestInteger) {
  open([](eng::Prefs& p) {
    p.setInt("game_type", 2);
    p.setInt("game_order_2", INT_MAX);
  });
  step();
  ASSERT_GT(DragDrop::MaxScore, 0);
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(runToNextLevel());
    EXPECT_EQ(engine->prefs().getInt("game_order_2"), INT_MAX);
    EXPECT_EQ(controller()->gameOrder, INT_MAX);
    EXPECT_GT(DragDrop::MaxScore, 0) << "a level is built";
  }
}

// A scene that names more toys than there are pictures of gives only toys
// that exist, and says so once.
TEST_F(Recovery, AHugeToyCountIsBoundedByTheToysThereAre) {
  eng::LogCapture log;
  open([](eng::Prefs& p) { p.setInt("game_type", 1); });
  dragDrop()->giftNum = 2000000000;
  step();
  int there = 0;
  while (engine->resources().locate("ToyRoom/a_toy_" + std::to_string(there), {".png"})) ++there;
  ASSERT_GT(there, 0);
  EXPECT_EQ(dragDrop()->giftNum, there);
  EXPECT_EQ(log.count("DragDrop: giftNum 2000000000 is more than the " + std::to_string(there) +
                      " toys there are; toys 0 to " + std::to_string(there - 1) + " are given"),
            1u);
  for (int k = 0; k < 8; ++k) ASSERT_TRUE(runToNextLevel());
  for (const auto& [key, value] : engine->prefs().all()) {
    if (!key.starts_with("a_toy_")) continue;
    EXPECT_LT(std::stoll(key.substr(6)), there) << key;
  }
}

}  // namespace
}  // namespace kidsort_test

namespace kidsort_test {
namespace {

// The level ends while the hint hand is on its way (the child placed the
// last item as the last-item hint began). The next level's hand rests where
// it always did, not where the old hint left it.
TEST_F(Recovery, AHintCutShortByTheLevelEndLeavesTheHandAtItsRestPlace) {
  load(1);
  game::Tutorial* t = hand();
  const eng::Vec3 rest = t->object().position();
  DragDrop::Score = 1;
  ASSERT_TRUE(stepUntil([&] { return t->LastObjFlag; }, 60 * 8));
  stepSeconds(0.3f);
  ASSERT_GT(glm::distance(t->object().position(), rest), 0.5f) << "the hand is on its way";
  ASSERT_TRUE(runToNextLevel());
  EXPECT_LT(glm::distance(t->FirstPosition, rest), 1e-4f);
  stepSeconds(1);
  EXPECT_LT(glm::distance(t->object().position(), rest), 1e-4f);
}

}  // namespace
}  // namespace kidsort_test
