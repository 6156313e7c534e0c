// The touch side of the play field and the level end, on the real game scene.

#include <cmath>
#include <string>

#include "engine/animation/animation.h"
#include "engine/core/random.h"
#include "game/playfield/object_animations.h"
#include "game_scene_fixture.h"

namespace kidsort_test {
namespace {

using game::DragDrop;

class DragDropTest : public GameScene {};

TEST_F(DragDropTest, PickingAnItemPlaysThePickSoundAndDraggingLiftsIt) {
  load(1);
  eng::Object* it = item(3);
  ASSERT_NE(it, nullptr);
  eng::LogCapture log;
  eng::Vec3 start = it->position();

  press(start);
  EXPECT_TRUE(DragDrop::DragFlag);
  EXPECT_EQ(dragDrop()->currentItem(), it);
  EXPECT_EQ(itemOf(*it).Position, 2);
  EXPECT_EQ(sounds.clips, std::vector<int>{15});
  EXPECT_TRUE(log.contains("Item3"));
  // Nothing moves on the touch itself.
  EXPECT_FALSE(itemOf(*it).TouchFlag);

  eng::Vec3 to{start.x + 1.0f, start.y - 1.5f, 0};
  moveTo(to);
  EXPECT_TRUE(itemOf(*it).TouchFlag);
  EXPECT_NEAR(it->position().x, to.x, 0.02f);
  EXPECT_NEAR(it->position().y, to.y, 0.02f);
  EXPECT_FLOAT_EQ(it->position().z, -1.0f);
  EXPECT_EQ(it->getComponent<eng::SpriteRenderer>()->sortingOrder, 20);
  auto* col = it->getComponent<eng::BoxCollider2D>();
  ASSERT_NE(col, nullptr);
  EXPECT_FLOAT_EQ(col->size.x, 0.5f);
  EXPECT_FLOAT_EQ(col->size.y, 0.5f);
  ASSERT_GT(it->childCount(), 0u);
  EXPECT_TRUE(it->child(0)->activeSelf()) << "the shadow shows while dragged";
  EXPECT_FALSE(it->getComponent<game::ObjectAnimations>()->objectSwing);
  // Holding still keeps it held under the finger.
  step(3);
  EXPECT_TRUE(itemOf(*it).TouchFlag);
  EXPECT_EQ(sounds.count(15), 1);
}

TEST_F(DragDropTest, ReleaseIsHandedToTheSlotsAHundredthOfASecondAndOneFrameLater) {
  load(1);
  eng::Object* it = item(2);
  eng::Vec3 ground = emptyGround(*it);
  press(it->position());
  moveTo(ground);
  eng::Vec3 before = DragDrop::TouchPosition;

  release(ground);  // frame F: the release is seen, the delay starts
  EXPECT_NE(DragDrop::TouchPosition, before);
  EXPECT_NEAR(DragDrop::TouchPosition.x, ground.x, 0.02f);
  EXPECT_TRUE(DragDrop::DragFlag);
  EXPECT_TRUE(itemOf(*it).TouchFlag);
  step();  // F+1: 0.01 s have passed, now the one-frame wait
  EXPECT_TRUE(DragDrop::DragFlag);
  EXPECT_TRUE(itemOf(*it).TouchFlag);
  step();  // F+2: released
  EXPECT_FALSE(DragDrop::DragFlag);
  EXPECT_FALSE(itemOf(*it).TouchFlag);
  EXPECT_TRUE(itemOf(*it).ControlDragFlag);
  EXPECT_EQ(dragDrop()->currentItem(), nullptr);
  step();  // the item clears the flag at its next frame
  EXPECT_FALSE(itemOf(*it).ControlDragFlag);
}

TEST_F(DragDropTest, ATouchOnEmptyGroundHoldsDragFlagUntilAnItemIsReleased) {
  load(1);
  eng::Vec3 ground{0, -2.3f, 0};
  eng::Vec3 before = DragDrop::TouchPosition;
  press(ground);
  EXPECT_TRUE(DragDrop::DragFlag);
  EXPECT_EQ(dragDrop()->currentItem(), nullptr);
  EXPECT_TRUE(sounds.clips.empty());
  release(ground);
  step(5);
  // No item held: no release routine, so the flag stays and nothing is recorded.
  EXPECT_TRUE(DragDrop::DragFlag);
  EXPECT_EQ(DragDrop::TouchPosition, before);

  eng::Object* it = item(4);
  press(it->position());
  release(it->position());
  step(2);
  EXPECT_FALSE(DragDrop::DragFlag);
}

TEST_F(DragDropTest, PickingAnotherItemReleasesTheHeldOne) {
  load(1);
  eng::Object* a = item(2);
  eng::Object* b = item(5);
  press(a->position());
  moveTo(emptyGround(*a));
  EXPECT_TRUE(itemOf(*a).TouchFlag);
  cancel();  // the finger leaves the screen without an end: `a` stays held
  EXPECT_EQ(dragDrop()->currentItem(), a);
  press(b->position());
  EXPECT_EQ(dragDrop()->currentItem(), b);
  EXPECT_FALSE(itemOf(*a).TouchFlag);
  // Let go, the first one makes its own way home.
  game::Item& ia = itemOf(*a);
  float before = glm::distance(a->position(), eng::Vec3{ia.FirstX, ia.FirstY, 0});
  step(10);
  EXPECT_LT(glm::distance(a->position(), eng::Vec3{ia.FirstX, ia.FirstY, 0}), before * 0.6f);
}

TEST_F(DragDropTest, ACancelledTouchKeepsTheItemHeldForTheNextTouch) {
  load(1);
  eng::Object* it = item(6);
  press(it->position());
  eng::Vec3 p1{-1, -2, 0};
  moveTo(p1);
  cancel();
  step(3);
  EXPECT_EQ(dragDrop()->currentItem(), it);
  EXPECT_NEAR(it->position().x, p1.x, 0.02f) << "a cancelled touch leaves the item where it is";
  // A later touch that begins on empty ground and moves drags the same item.
  eng::Vec3 p2{1.5f, -2.2f, 0};
  press(p2);
  moveTo(p2 + eng::Vec3{0.2f, 0, 0});
  EXPECT_NEAR(it->position().x, p2.x + 0.2f, 0.02f);
}

TEST_F(DragDropTest, TheTopmostItemUnderTheFingerIsTaken) {
  load(1);
  eng::Object* under = item(2);
  eng::Object* over = item(3);
  // Lay one item over the other and draw it above.
  over->setPosition(under->position());
  over->getComponent<eng::SpriteRenderer>()->sortingOrder = 5;
  step();
  press(under->position());
  EXPECT_EQ(dragDrop()->currentItem(), over);
  EXPECT_EQ(itemOf(*over).Position, 2);
  // The item below was picked first and released again in the same walk.
  EXPECT_EQ(itemOf(*under).Position, 2);
  EXPECT_EQ(sounds.clips.size(), 1u) << "both picks happen in one frame";
}

TEST_F(DragDropTest, APlacedItemIsNeitherPickedNorMoved) {
  load(1);
  eng::Object* it = item(1);
  eng::Object* slot = holderFor(itemOf(*it).Properity, true);
  ASSERT_NE(slot, nullptr);
  drag(*it, slot->position());
  ASSERT_TRUE(stepUntil([&] { return itemOf(*it).Position == 3 && !itemOf(*it).TrueSlotFlag; }, 120));
  int soundsBefore = int(sounds.clips.size());
  eng::Vec3 at = it->position();
  press(at);
  moveTo(at + eng::Vec3{2, 2, 0});
  EXPECT_EQ(int(sounds.clips.size()), soundsBefore);
  EXPECT_NEAR(it->position().x, at.x, 1e-4f);
  EXPECT_EQ(itemOf(*it).Position, 3);
}

// ---- the hint timer ---------------------------------------------------------

class HintTimerTest : public GameScene {
 protected:
  game::Tutorial* hand() { return eng::find("TutorialOrigin")->getComponent<game::Tutorial>(); }
};

TEST_F(HintTimerTest, IdleChildGetsAHintAfterSevenSecondsThenEveryTwelve) {
  load(1);
  DragDrop* dd = dragDrop();
  ASSERT_FALSE(hand()->enabled());
  int num = game::Tutorial::RandomItemNum;
  // Frame by frame, so the moment of each hint is seen exactly: a hint
  // sets the counter back.
  std::vector<double> hints;
  float prev = dd->TutorialCounter;
  for (int f = 0; f < 60 * 21; ++f) {
    step();
    if (dd->TutorialCounter < prev) {
      hints.push_back(engine->timeSinceLevelLoad());
      if (hints.size() == 1) {
        EXPECT_TRUE(hand()->enabled());
        EXPECT_TRUE(game::Tutorial::TutorialFlag);
        EXPECT_EQ(game::Tutorial::RandomItemNum, num >= 3 ? 1 : num + 1);
      }
    }
    prev = dd->TutorialCounter;
  }
  ASSERT_EQ(hints.size(), 2u);
  double firstHint = hints[0], secondHint = hints[1];
  EXPECT_NEAR(firstHint, 7.0, 0.05);
  EXPECT_NEAR(secondHint, 19.0, 0.05);
}

TEST_F(HintTimerTest, TouchFramesNeitherAdvanceNorResetTheCounter) {
  load(1);
  DragDrop* dd = dragDrop();
  stepSeconds(3);
  float counter = dd->TutorialCounter;
  press({0, -2.3f, 0});
  step(60);
  EXPECT_FLOAT_EQ(dd->TutorialCounter, counter);
}

// The counter after 2 idle seconds with nothing placed, then 3 more idle
// seconds at another score.
struct CounterCase {
  const char* name;
  int score;  // 0 stands for MaxScore, -1 for MaxScore - 1, 100 for MaxScore + 1
  float expected;
};

class HintCounterTable : public HintTimerTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(HintCounterTable, CounterFollowsTheScore) {
  const CounterCase& c = GetParam();
  load(1);
  stepSeconds(2);
  int max = DragDrop::MaxScore;
  DragDrop::Score = c.score == 0 ? max : c.score == -1 ? max - 1 : c.score == 100 ? max + 1 : c.score;
  stepSeconds(3);
  EXPECT_NEAR(dragDrop()->TutorialCounter, c.expected, 0.05f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Scores, HintCounterTable,
                         ::testing::Values(CounterCase{"nothing placed: counts on", 0, 5},
                                           CounterCase{"one placed: back to zero", -1, 0},
                                           CounterCase{"two left: back to zero", 2, 0},
                                           CounterCase{"one left: counts on", 1, 5},
                                           CounterCase{"any other score: left alone", 100, 2}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Each idle hint moves on to the next of the three prepared hints.
struct AdvanceCase {
  int before, after;
};

class HintAdvanceTable : public HintTimerTest, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(HintAdvanceTable, RandomItemNumMovesOnAtEachHint) {
  const AdvanceCase& c = GetParam();
  load(1);
  DragDrop* dd = dragDrop();
  stepSeconds(6.5f);
  game::Tutorial::RandomItemNum = c.before;
  float prev = dd->TutorialCounter;
  ASSERT_TRUE(stepUntil(
      [&] {
        bool fired = dd->TutorialCounter < prev;
        prev = dd->TutorialCounter;
        return fired;
      },
      120));
  EXPECT_EQ(game::Tutorial::RandomItemNum, c.after) << "from " << c.before;
  EXPECT_FLOAT_EQ(dd->TutorialCounter, -5.0f);
}

INSTANTIATE_TEST_SUITE_P(Values, HintAdvanceTable,
                         ::testing::Values(AdvanceCase{1, 2}, AdvanceCase{2, 3}, AdvanceCase{3, 1}, AdvanceCase{4, 1},
                                           AdvanceCase{0, 1}),
                         [](const auto& info) { return "from" + std::to_string(info.param.before); });

TEST_F(HintTimerTest, LastItemHintIsGivenOnceAfterSevenIdleSeconds) {
  load(1);
  DragDrop* dd = dragDrop();
  DragDrop::Score = 1;
  stepSeconds(6.9f);
  EXPECT_FALSE(dd->LastObjFlag);
  stepSeconds(0.2f);
  EXPECT_TRUE(dd->LastObjFlag);
  EXPECT_TRUE(hand()->enabled());
  EXPECT_TRUE(hand()->LastObjFlag) << "the hand was asked for the last item";
  EXPECT_FLOAT_EQ(dd->TutorialCounter, 0);
  stepSeconds(10);
  EXPECT_FLOAT_EQ(dd->TutorialCounter, 0) << "once per level";
}

// ---- level end ----------------------------------------------------------------

class LevelEndTest : public GameScene {};

TEST_F(LevelEndTest, ALevelEndWithoutAToyFadesAtOnceAndBuildsTheNextLevel) {
  load(2);
  DragDrop* dd = dragDrop();
  game::GameController* gc = controller();
  int order = gc->gameOrder;
  eng::Object* group = layout();
  eng::LogCapture log;
  finishLevelNow();
  step();
  EXPECT_TRUE(dd->FinishFlag);
  EXPECT_EQ(dd->gift, 1);
  EXPECT_FALSE(dd->giftAnim);
  EXPECT_EQ(engine->prefs().getInt("game_order_2"), order + 1);
  // The fade starts in the same frame as the level-order update.
  EXPECT_TRUE(log.contains("WAIT: 1"));
  EXPECT_EQ(sounds.clips, std::vector<int>{4});
  auto* fadeAnim = eng::find("fade")->getComponent<eng::Animation>();
  EXPECT_EQ(fadeAnim->playingState(), "fade");
  EXPECT_EQ(dd->levelUpAnimation.get(), fadeAnim);
  // The drop shadows went with the level.
  for (const auto& c : group->children()) EXPECT_EQ(c->childCount(), 0u) << c->name();

  stepSeconds(1.4f);
  EXPECT_FALSE(log.contains("CONT"));
  EXPECT_TRUE(stepUntil([&] { return log.contains("CONT"); }, 30));
  EXPECT_FALSE(dd->FinishFlag);
  EXPECT_EQ(gc->gameOrder, order + 1);
  EXPECT_EQ(DragDrop::Score, DragDrop::MaxScore);
}

TEST_F(LevelEndTest, TheLevelOrderAdvancesAtEveryLevelEnd) {
  load(3);
  int first = controller()->gameOrder;
  for (int k = 1; k <= 3; ++k) {
    ASSERT_TRUE(runToNextLevel()) << "level end " << k;
    EXPECT_EQ(engine->prefs().getInt("game_order_3"), first + k);
    EXPECT_EQ(controller()->gameOrder, first + k);
  }
}

TEST_F(LevelEndTest, AToyIsWonAtTheSecondLevelEndAndThenEveryTwoToFour) {
  load(1, 11);
  DragDrop* dd = dragDrop();
  ASSERT_TRUE(runToNextLevel());
  EXPECT_FALSE(engine->prefs().hasKey("NewToy")) << "never a toy at the first level end";

  std::vector<int> toyLevels;
  for (int level = 2; level <= 14; ++level) {
    int giftBefore = dd->gift;
    finishLevelNow();
    step();
    bool won = dd->giftAnim;
    EXPECT_EQ(won, giftBefore == 1) << "level " << level;
    if (won) {
      toyLevels.push_back(level);
      EXPECT_GE(dd->gift, 2);
      EXPECT_LE(dd->gift, 4);
    }
    ASSERT_TRUE(stepUntil([&] { return !dd->FinishFlag; }, 5000)) << "level " << level;
  }
  ASSERT_FALSE(toyLevels.empty());
  EXPECT_EQ(toyLevels.front(), 2);
  for (size_t i = 1; i < toyLevels.size(); ++i) {
    EXPECT_GE(toyLevels[i] - toyLevels[i - 1], 2);
    EXPECT_LE(toyLevels[i] - toyLevels[i - 1], 4);
  }
  EXPECT_EQ(engine->prefs().getInt("NewToy"), 1);
}

TEST_F(LevelEndTest, TheRewardAnimationBringsTheToyUpAndPutsEverythingBack) {
  load(1, 3);
  DragDrop* dd = dragDrop();
  ASSERT_TRUE(runToNextLevel());
  eng::Object* lumbo = dd->lumbo_gift.get();
  eng::Object* toy = dd->toy.get();
  eng::Object* house = dd->lumbo_house.get();
  ASSERT_TRUE(lumbo && toy && house);
  ASSERT_EQ(eng::find("Gift")->child(0), toy) << "the won toy is shown by Gift's first child";
  eng::Vec3 rest = lumbo->position();
  eng::Vec3 toyLocal = toy->localPosition();
  eng::LogCapture log;

  finishLevelNow();
  step();
  ASSERT_TRUE(dd->giftAnim);
  // The toy won is saved and shown.
  int won = -1;
  for (int n = 0; n < dd->giftNum; ++n)
    if (engine->prefs().getInt("a_toy_" + std::to_string(n)) == 1) won = n;
  ASSERT_GE(won, 0);
  EXPECT_EQ(toy->getComponent<eng::SpriteRenderer>()->spritePath(), "ToyRoom/a_toy_" + std::to_string(won));
  EXPECT_FALSE(log.contains("WAIT: 1")) << "the fade waits for the reward";

  // One frame of each move eases by frame time x rate of what is left:
  // 5 for the character, 3 for the flying toy.
  const float dt = engine->config().fixedFrameTime;
  auto expectEased = [&](eng::Object& o, const eng::Vec3& from, const eng::Vec3& target, float rate, const char* what) {
    eng::Vec3 want = from + (target - from) * (dt * rate);
    EXPECT_NEAR(o.position().x, want.x, 1e-3f) << what;
    EXPECT_NEAR(o.position().y, want.y, 1e-3f) << what;
  };
  eng::Vec3 before = lumbo->position();
  step();
  expectEased(*lumbo, before, dd->lumbo_last, 5, "rising character");

  // Rising: the character never leaves its path's y range and rests at the top.
  ASSERT_TRUE(stepUntil([&] { return dd->consVal == 1; }, 600));
  EXPECT_LE(lumbo->position().y, -5.15f + 1e-4f);
  EXPECT_NEAR(glm::distance(lumbo->position(), dd->lumbo_last), 0, 0.1f);
  // The character's line for the moment (the scene's reward clip), not the menu's greeting.
  EXPECT_EQ(sounds.clips.back(), 37);
  float pauseStart = engine->timeSinceLevelLoad();
  ASSERT_TRUE(stepUntil([&] { return !dd->giftAnimForward; }, 400));
  EXPECT_NEAR(engine->timeSinceLevelLoad() - pauseStart, 2.0f, 0.05f);
  EXPECT_EQ(toy->parent(), nullptr) << "the toy flies on its own";
  EXPECT_TRUE(house->getComponent<eng::Animation>()->isPlaying());
  before = toy->position();
  step();
  expectEased(*toy, before, dd->toy_last, 3, "flying toy");

  // The toy reaches the house: the house effect spawns and the character goes down.
  ASSERT_TRUE(stepUntil([&] { return !dd->toyAnimHouse; }, 600));
  EXPECT_NE(eng::find("ToyEffect"), nullptr);
  EXPECT_EQ(toy->parent(), lumbo);
  EXPECT_FALSE(toy->getComponent<eng::SpriteRenderer>()->enabled());
  EXPECT_TRUE(dd->send_lumbo);
  float effectStart = engine->timeSinceLevelLoad();
  before = lumbo->position();
  step();
  expectEased(*lumbo, before, dd->lumbo_first, 5, "character going down");
  // The house stays a second, then goes.
  ASSERT_TRUE(stepUntil([&] { return dd->toyAnim; }, 120));
  EXPECT_NEAR(engine->timeSinceLevelLoad() - effectStart, 1.0f, 0.05f);
  EXPECT_FLOAT_EQ(house->getComponent<eng::SpriteRenderer>()->color.a, 0);

  ASSERT_TRUE(stepUntil([&] { return !dd->giftAnim; }, 600));
  EXPECT_EQ(lumbo->position(), rest);
  EXPECT_EQ(toy->localPosition(), toyLocal);
  EXPECT_TRUE(toy->getComponent<eng::SpriteRenderer>()->enabled());
  EXPECT_FLOAT_EQ(house->getComponent<eng::SpriteRenderer>()->color.a, 0);
  EXPECT_TRUE(dd->giftAnimForward);
  EXPECT_TRUE(dd->toyAnimHouse);
  EXPECT_FALSE(dd->send_lumbo);
  EXPECT_FALSE(dd->toyAnim);
  step();
  EXPECT_TRUE(log.contains("WAIT: 1"));
  EXPECT_EQ(sounds.clips.back(), 4);
  ASSERT_TRUE(stepUntil([&] { return !dd->FinishFlag; }, 200));
  EXPECT_EQ(eng::find("ToyEffect"), nullptr) << "the level reset removes the house effect";
}

// A scene that names no toys gives none: no key for a toy that does not
// exist, no reward animation, and the countdown starts again.
TEST_F(LevelEndTest, WithNoToysALevelEndGivesNone) {
  load(1, 5);
  DragDrop* dd = dragDrop();
  dd->giftNum = 0;
  eng::LogCapture log;
  ASSERT_TRUE(runToNextLevel());
  ASSERT_TRUE(runToNextLevel());
  EXPECT_FALSE(dd->giftAnim);
  EXPECT_GE(dd->gift, 2);
  EXPECT_LE(dd->gift, 4);
  EXPECT_FALSE(engine->prefs().hasKey("a_toy_0"));
  EXPECT_FALSE(engine->prefs().hasKey("NewToy"));
  EXPECT_TRUE(log.containsSubstring("no toy can be won"));
}

// A scene that lost its optional parts still plays: no sounds, no sparks, no
// hint, no reward animation, but levels go on and nothing breaks.
TEST_F(LevelEndTest, PlayGoesOnWhenOptionalSceneObjectsAreMissing) {
  load(1);
  for (const char* name : {"AudioController", "EffectScript", "TutorialOrigin", "Gift", "lumbo_house", "fade"})
    eng::destroy(eng::find(name));
  step();
  eng::LogCapture log;
  eng::Object* it = item(1);
  eng::Object* holder = holderFor(itemOf(*it).Properity, true);
  drag(*it, holder->position());
  ASSERT_TRUE(stepUntil([&] { return itemOf(*it).Position == 3 && !itemOf(*it).TrueSlotFlag; }, 60));
  EXPECT_EQ(DragDrop::Score, DragDrop::MaxScore - 1);
  EXPECT_EQ(eng::find("Particle0"), nullptr);
  DragDrop::Score = DragDrop::MaxScore;
  stepSeconds(8);  // the idle hint has no hand to show

  int order = controller()->gameOrder;
  ASSERT_TRUE(runToNextLevel());
  ASSERT_TRUE(runToNextLevel()) << "the toy's level end must not wait for a missing character";
  EXPECT_FALSE(dragDrop()->giftAnim);
  EXPECT_TRUE(log.containsSubstring("reward animation is skipped"));
  EXPECT_EQ(controller()->gameOrder, order + 2);
  EXPECT_EQ(engine->prefs().getInt("NewToy"), 1) << "the toy is still won";
}

}  // namespace
}  // namespace kidsort_test
