// The hint hand: which items the three hints point at, the copies it carries,
// the per-frame three-hint motion with its half-second reset, and the
// last-item hint moved per fixed step with its log lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "effects_field.h"
#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "game/common/saved_keys.h"

namespace {

using effects_test::buildField;
using effects_test::headlessConfig;
using game::Tutorial;

// Each axis is compared on its own and z is ignored, so the tolerance is a square: with d = 0.1 a
// point 0.1 off in both x and y, about 0.14 away, still counts as near.
bool near2(const eng::Vec3& a, const eng::Vec3& b, float d) {
  return std::fabs(a.x - b.x) <= d && std::fabs(a.y - b.y) <= d;
}

// A null object or one without a sprite renderer answers false, so a false result does not prove
// that the object exists; tests that rely on a copy being there also check the hand's child count.
bool rendererOn(eng::Object* o) {
  auto* sr = o ? o->getComponent<eng::SpriteRenderer>() : nullptr;
  return sr && sr->enabled();
}

class TutorialTest : public ::testing::Test {
 protected:
  // The hint numbers and TutorialFlag are static members of Tutorial and outlive this engine, so a
  // test sets or redraws the ones it depends on instead of counting on a fresh start.
  TutorialTest() : engine_(headlessConfig()) { engine_.newEmptyScene(3); }

  // Clears the copies as the level reset does, then prepares the hints again.
  void newLevel(effects_test::Field& f) {
    while (f.hand->childCount() > 1) eng::destroy(f.hand->child(f.hand->childCount() - 1));
    // Rebase takes the hand's present place as the rest place, so the hand must be at rest when a
    // new level is prepared.
    f.tutorial->Rebase();
    std::vector<eng::Object*> list(f.items.begin(), f.items.end());
    f.tutorial->GetValues(list, true);
  }

  eng::Engine engine_;
};

// Index 0 is never hinted. The sets are compared exactly, so 200 levels must both stay inside the
// bands and reach each value in them; with even draws the chance of missing one is negligible.
TEST_F(TutorialTest, HintsPointAtItemsFromTheSecondOnInThreeBands) {
  for (int count : {8, 9}) {
    SCOPED_TRACE(count);
    engine_.newEmptyScene(3);
    auto f = buildField(count);
    std::set<int> seen1, seen2, seen3;
    for (int level = 0; level < 200; ++level) {
      newLevel(f);
      seen1.insert(Tutorial::RandomValue1);
      seen2.insert(Tutorial::RandomValue2);
      seen3.insert(Tutorial::RandomValue3);
    }
    EXPECT_EQ(seen1, (std::set<int>{1, 2}));
    EXPECT_EQ(seen2, (std::set<int>{3, 4}));
    std::set<int> band3;
    // With 8 items the third band is 5, 6, 7; with 9 it also holds 8.
    for (int v = 5; v < count; ++v) band3.insert(v);
    EXPECT_EQ(seen3, band3);
  }
}

TEST_F(TutorialTest, CopiesAreHiddenHalfTransparentChildrenSittingOnTheHand) {
  auto f = buildField(9);
  // The scale is changed before newLevel because the copies are made there and are expected to
  // match their items.
  for (auto* it : f.items) it->setLocalScale(eng::Vec3(0.7f, 0.7f, 1));
  newLevel(f);
  ASSERT_EQ(f.hand->childCount(), 4u);
  EXPECT_EQ(f.hand->child(0)->name(), "Hand");
  const int values[3] = {Tutorial::RandomValue1, Tutorial::RandomValue2, Tutorial::RandomValue3};
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    // Child 0 is the hand picture, so hint k finds its copy at child k.
    eng::Object* copy = f.hand->child(size_t(k));
    // The copy's name uses the zero-based index while the picture, item and slot numbers start at
    // 1: index 4 gives CloneItem4 with picture pic5 and slot 5.
    EXPECT_EQ(copy->name(), "CloneItem" + std::to_string(values[k - 1]));
    auto* sr = copy->getComponent<eng::SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    EXPECT_FALSE(sr->enabled());
    EXPECT_FLOAT_EQ(sr->color.a, 128 / 255.0f);
    EXPECT_EQ(sr->spritePath(), "ShapeObjects/pic" + std::to_string(values[k - 1] + 1));
    EXPECT_LT(sr->sortingOrder, 40) << "under the hand picture";
    EXPECT_GT(sr->sortingOrder, 2) << "above the items";
    EXPECT_NEAR(copy->localPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(copy->localPosition().y, 0.0f, 1e-5f);
    EXPECT_NEAR(copy->localPosition().z, 0.01f, 1e-5f);
    EXPECT_NEAR(copy->localScale().x, 0.7f, 1e-5f);
    eng::Object* item = f.items[size_t(values[k - 1])];
    EXPECT_EQ(f.tutorial->targetItem(k), eng::Vec3(item->position().x, item->position().y, 0));
    EXPECT_EQ(f.tutorial->targetSlot(k), effects_test::slotPlace(values[k - 1] + 1));
  }
}

TEST_F(TutorialTest, GetValuesLogsThePlaceOfTheFirstHintAndThePicturesOfTheOthers) {
  auto f = buildField(8);
  eng::LogCapture log;
  newLevel(f);
  // The dash between the two numbers is a separator, not a minus sign. itemPlace counts from 1,
  // hence the + 1 on the index.
  const std::string pos = "POS: " + game::SavedKeys::floatText(effects_test::itemPlace(Tutorial::RandomValue1 + 1).x) +
                          "-" + game::SavedKeys::floatText(2.0f);
  EXPECT_TRUE(log.contains(pos)) << pos;
  EXPECT_TRUE(log.contains("ShapeObjects/pic" + std::to_string(Tutorial::RandomValue2 + 1)));
  EXPECT_TRUE(log.contains("ShapeObjects/pic" + std::to_string(Tutorial::RandomValue3 + 1)));
}

TEST_F(TutorialTest, ShapeGameTakesItsPicturesFromTheGame3Folder) {
  auto f = buildField(8);
  // The game type is stored after the field is built, so the folder must be chosen while the hints
  // are prepared, not when the tutorial is created.
  engine_.prefs().setInt("game_type", 3);
  newLevel(f);
  EXPECT_EQ(f.tutorial->Path, "ShapeObjects/Game3/");
  EXPECT_EQ(f.hand->child(1)->getComponent<eng::SpriteRenderer>()->spritePath(),
            "ShapeObjects/Game3/pic" + std::to_string(Tutorial::RandomValue1 + 1));
}

TEST_F(TutorialTest, AHintGoesToTheItemShowsTheCopyCarriesItToTheSlotAndResets) {
  for (int k : {1, 2, 3}) {
    SCOPED_TRACE(k);
    engine_.newEmptyScene(3);
    auto f = buildField(9);
    newLevel(f);
    const eng::Vec3 rest = f.hand->position();
    EXPECT_EQ(f.tutorial->FirstPosition, rest);
    // Set after newLevel, so that Rebase cannot replace the chosen number.
    Tutorial::RandomItemNum = k == 3 ? 7 : k;  // any value but 1 and 2 plays the third
    Tutorial::TutorialFlag = true;
    f.tutorial->setEnabled(true);

    // 8 % of the remaining way per frame
    const eng::Vec3 target = f.tutorial->targetItem(k);
    engine_.step();
    // The step is a share of what remains, so the hand slows as it nears: 10 units away it moves
    // 0.8 first, and 0.92 to the power of 56 brings it within 0.1 after about 56 frames.
    EXPECT_NEAR(f.hand->position().x, rest.x + 0.08f * (target.x - rest.x), 1e-4f);
    EXPECT_NEAR(f.hand->position().y, rest.y + 0.08f * (target.y - rest.y), 1e-4f);

    // The frame limit keeps a hint that never arrives from hanging the run; the assertion after
    // the loop then reports it.
    int frames = 0;
    while (f.tutorial->Position == 0 && frames++ < 600) engine_.step();
    ASSERT_EQ(f.tutorial->Position, 1);
    EXPECT_TRUE(near2(f.hand->position(), target, 0.1f));
    // The played hint's copy appears on reaching the item, and the other two must stay hidden.
    for (size_t c = 1; c <= 3; ++c) EXPECT_EQ(rendererOn(f.hand->child(c)), c == size_t(k)) << c;

    frames = 0;
    while (f.tutorial->Position == 1 && frames++ < 600) engine_.step();
    ASSERT_EQ(f.tutorial->Position, 2);
    EXPECT_TRUE(near2(f.hand->position(), f.tutorial->targetSlot(k), 0.1f));
    EXPECT_TRUE(rendererOn(f.hand->child(size_t(k))));

    // The copy stays at the slot for half a second.
    const double reached = engine_.time();
    while (f.tutorial->Position == 2 && engine_.time() - reached < 2) engine_.step();
    // The lower bound forgives rounding in the summed clock; the upper one allows two frames,
    // since the wait can end only on a frame boundary.
    EXPECT_GE(engine_.time() - reached, 0.5 - 1e-6);
    EXPECT_LE(engine_.time() - reached, 0.5 + 2 * engine_.deltaTime());
    EXPECT_EQ(f.tutorial->Position, 0);
    EXPECT_FALSE(Tutorial::TutorialFlag);
    // Compared exactly: the hand is put back on its rest place, not eased towards it.
    EXPECT_EQ(f.hand->position(), rest);
    for (size_t c = 1; c <= 3; ++c) EXPECT_FALSE(rendererOn(f.hand->child(c)));

    // Idle until the next trigger.
    for (int i = 0; i < 30; ++i) engine_.step();
    // TutorialFlag is down by now, and without it the hand must not set off again.
    EXPECT_EQ(f.hand->position(), rest);
  }
}

// Where the hand picture is drawn: the hand's place plus its drawing offset.
eng::Vec3 drawnAt(eng::Object* hand) {
  const eng::Vec2 off = hand->child(0)->getComponent<eng::SpriteRenderer>()->drawOffset;
  return hand->position() + eng::Vec3(off, 0.0f);
}

// Distance in x and y from `p` to the segment a-b (what one frame's step passes over).
float segmentDistance(const eng::Vec3& p, const eng::Vec3& a, const eng::Vec3& b) {
  const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  // t is where p falls along the segment, clamped to its ends. For a = (0,0), b = (4,0), p = (1,1)
  // it is 4/16 = 0.25, the nearest point is (1,0) and the distance 1; p = (6,0) gives 1.5, cut to
  // 1, and distance 2. A hand that did not move gives a zero length, which must not be divided by.
  const float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// The detour lives in the draw offset alone: the hand's own position keeps to the straight way, so
// arrival and timing do not depend on what stands between.
TEST_F(TutorialTest, TheDrawnHandGoesRoundAnItemInItsWayAndArrivesWhereTheHandIs) {
  auto f = buildField(9);
  newLevel(f);
  Tutorial::RandomItemNum = 1;
  const eng::Vec3 rest = f.hand->position();
  const eng::Vec3 target = f.tutorial->targetItem(1);
  // One item with a picture, standing in the middle of the straight way.
  eng::Object* inTheWay = f.items[6];
  // Hint 1 points at index 1 or 2, so moving index 6 after newLevel cannot shift the target being
  // played.
  inTheWay->setPosition((rest + target) * 0.5f);
  inTheWay->getComponent<game::Item>()->FirstX = inTheWay->position().x;  // its start place: it stays there
  inTheWay->getComponent<game::Item>()->FirstY = inTheWay->position().y;
  inTheWay->getComponent<eng::SpriteRenderer>()->sprite = std::make_shared<eng::Sprite>("pic7", 220, 220);

  Tutorial::TutorialFlag = true;
  f.tutorial->setEnabled(true);
  float straightRoom = 1e9f, drawnRoom = 1e9f;
  int frames = 0;
  eng::Vec3 wasAt = rest, wasDrawnAt = rest;
  while (f.tutorial->Position == 0 && frames++ < 600) {
    engine_.step();
    // The whole step is measured, not just its end, because early steps are long enough to jump
    // across part of the item between two frames.
    straightRoom = std::min(straightRoom, segmentDistance(inTheWay->position(), wasAt, f.hand->position()));
    drawnRoom = std::min(drawnRoom, segmentDistance(inTheWay->position(), wasDrawnAt, drawnAt(f.hand)));
    wasAt = f.hand->position();
    wasDrawnAt = drawnAt(f.hand);
    // The copies are drawn with the hand.
    for (size_t c = 1; c < f.hand->childCount(); ++c)
      EXPECT_EQ(f.hand->child(c)->getComponent<eng::SpriteRenderer>()->drawOffset,
                f.hand->child(0)->getComponent<eng::SpriteRenderer>()->drawOffset);
  }
  ASSERT_EQ(f.tutorial->Position, 1);
  // This is the control: if the straight way missed the item, the drawn room below would prove
  // nothing.
  EXPECT_LT(straightRoom, 0.2f) << "the straight way runs over the item";
  EXPECT_GT(drawnRoom, 1.7f) << "the drawn way keeps an item's and a hand's reach from it";
  EXPECT_EQ(drawnAt(f.hand), f.hand->position()) << "drawn where it arrived";

  // Back at rest after the slot, drawn there too.
  frames = 0;
  while (f.tutorial->Position != 0 && frames++ < 900) engine_.step();
  EXPECT_EQ(f.hand->position(), rest);
  EXPECT_EQ(drawnAt(f.hand), rest);
}

TEST_F(TutorialTest, TheDrawnHandGoesStraightWhenNothingIsInItsWay) {
  auto f = buildField(9);
  newLevel(f);
  Tutorial::RandomItemNum = 2;
  Tutorial::TutorialFlag = true;
  f.tutorial->setEnabled(true);
  int frames = 0;
  // Both legs are covered, to the item and on to the slot, and the offset must be zero on each
  // frame.
  while (f.tutorial->Position != 2 && frames++ < 900) {
    engine_.step();
    EXPECT_EQ(drawnAt(f.hand), f.hand->position());
  }
}

TEST_F(TutorialTest, RebaseTakesTheRestPlaceWhereverTheHandIs) {
  auto f = buildField(8);
  f.hand->setPosition(eng::Vec3(-3, 1, 0));
  // The fields are set to a used-up state first, so that each check below can pass only if Rebase
  // really resets it.
  f.tutorial->LastObjFlag = true;
  f.tutorial->Position = 2;
  f.tutorial->Position2 = 2;
  f.tutorial->BaseFlag = false;
  Tutorial::TutorialFlag = false;
  f.tutorial->Rebase();
  EXPECT_EQ(f.tutorial->FirstPosition, eng::Vec3(-3, 1, 0));
  EXPECT_FALSE(f.tutorial->LastObjFlag);
  EXPECT_EQ(f.tutorial->Position, 0);
  EXPECT_EQ(f.tutorial->Position2, 0);
  EXPECT_TRUE(f.tutorial->BaseFlag);
  EXPECT_TRUE(Tutorial::TutorialFlag);
  EXPECT_GE(Tutorial::RandomItemNum, 1);
  EXPECT_LE(Tutorial::RandomItemNum, 3);
}

// Puts every item but `left` away as a placed item does: hidden, not touchable.
void placeAllBut(effects_test::Field& f, size_t left) {
  // An index past the end, such as 99, matches nothing and so puts the whole list away.
  for (size_t i = 0; i < f.items.size(); ++i) {
    if (i == left) continue;
    f.items[i]->getComponent<eng::SpriteRenderer>()->setEnabled(false);
    f.items[i]->getComponent<eng::BoxCollider2D>()->setEnabled(false);
  }
}

TEST_F(TutorialTest, LastItemHintPicksTheOneItemStillToPlace) {
  for (int count : {8, 9}) {
    SCOPED_TRACE(count);
    engine_.newEmptyScene(3);
    auto f = buildField(count);
    newLevel(f);
    placeAllBut(f, 4);
    // A locked item (collider off, still shown) is named in the log but not copied.
    f.items[6]->getComponent<eng::SpriteRenderer>()->setEnabled(true);
    eng::LogCapture log;
    f.tutorial->FindLastObjects();
    // The lines are compared as a whole: a heading, then the items still shown. Being shown is
    // enough to be named; being copied also needs the collider on.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"LAST OBJ-----------------------------", "Item5", "Item7"}));
    EXPECT_TRUE(f.tutorial->LastObjFlag);
    EXPECT_FALSE(f.tutorial->BaseFlag);
    EXPECT_EQ(f.tutorial->allObjects.size(), size_t(count));
    // The hand picture, three hint copies and the last-item copy make five, so the new copy is
    // child 4.
    ASSERT_EQ(f.hand->childCount(), 5u);
    // The name carries the third hint's index, not the index of the item copied, so it cannot tell
    // which item this is; lastCopy gives the copy itself.
    EXPECT_EQ(f.hand->child(4)->name(), "CloneItem" + std::to_string(Tutorial::RandomValue3));
    EXPECT_EQ(f.hand->child(4)->getComponent<eng::SpriteRenderer>()->spritePath(), "ShapeObjects/pic5");
    EXPECT_EQ(f.tutorial->lastCopy(), f.hand->child(4));
    // Hint number 0 stands for the last-item hint in targetItem and targetSlot.
    EXPECT_EQ(f.tutorial->targetItem(0), effects_test::itemPlace(5));
    EXPECT_EQ(f.tutorial->targetSlot(0), effects_test::slotPlace(5));
  }
}

TEST_F(TutorialTest, LastItemSearchSkipsNamesStartingWithUnderscore) {
  auto f = buildField(8);
  newLevel(f);
  placeAllBut(f, 2);
  f.items[2]->setName("_Item3");
  eng::LogCapture log;
  f.tutorial->FindLastObjects();
  EXPECT_TRUE(log.contains("_Item3"));
  // Still the hand picture and the three hint copies: the renamed item is logged but gets no copy.
  EXPECT_EQ(f.hand->childCount(), 4u);
  EXPECT_TRUE(f.tutorial->BaseFlag) << "nothing qualified, so the three hints are not stopped";
}

TEST(TutorialLastItem, MovesPerFixedStepAndPlaysOnce) {
  // The same number of fixed steps whatever the frame rate.
  std::vector<size_t> stepsToItem;
  // One frame time is shorter than the fixed step of 0.02 s and one longer, so frames run at most
  // one fixed step in the first case and one or two in the second.
  for (float frameTime : {1.0f / 60.0f, 1.0f / 30.0f}) {
    SCOPED_TRACE(frameTime);
    eng::Engine local(headlessConfig(frameTime));
    local.newEmptyScene(3);
    auto f = buildField(8);
    f.tutorial->GetValues(std::vector<eng::Object*>(f.items.begin(), f.items.end()), true);
    placeAllBut(f, 4);
    f.tutorial->FindLastObjects();
    f.tutorial->setEnabled(true);

    eng::LogCapture log;
    int frames = 0;
    while (f.tutorial->Position2 == 0 && frames++ < 2000) local.step();
    ASSERT_EQ(f.tutorial->Position2, 1);
    // One such line is written per fixed step while Position2 is 0, so the count is the number of
    // steps to the item; a further step in the same frame writes another number and does not
    // disturb it.
    stepsToItem.push_back(log.count("0-POS"));
    // (with two fixed steps per frame the second may already head for the slot)
    if (frameTime < eng::Engine::fixedDeltaTime()) {
      EXPECT_TRUE(near2(f.hand->position(), effects_test::itemPlace(5), 0.1f));
    }
    EXPECT_TRUE(rendererOn(f.hand->child(4)));
    EXPECT_FALSE(f.tutorial->BaseFlag);

    frames = 0;
    while (f.tutorial->Position2 == 1 && frames++ < 2000) local.step();
    ASSERT_EQ(f.tutorial->Position2, 2);
    EXPECT_TRUE(near2(f.hand->position(), effects_test::slotPlace(5), 0.1f));
    // About one second of frames, twice the half-second stay at the slot.
    for (int i = 0; i < int(1.0f / frameTime); ++i) local.step();
    EXPECT_EQ(f.hand->position(), f.tutorial->FirstPosition) << "back at rest 0.5 s later";
    EXPECT_FALSE(rendererOn(f.hand->child(4)));
    // Unlike Position, which returns to 0, Position2 stays at 2 and so blocks a replay until
    // Rebase clears it.
    EXPECT_EQ(f.tutorial->Position2, 2) << "given once per level";
    // Each fixed step writes one line of each kind. Were LastObjFlag to drop on the way, position
    // lines would go on without a True-LAST and the sums would differ.
    EXPECT_EQ(log.count("True-LAST"), log.count("0-POS") + log.count("1-POS") + log.count("2-POS"));
  }
  ASSERT_EQ(stepsToItem.size(), 2u);
  EXPECT_EQ(stepsToItem[0], stepsToItem[1]);
}

TEST_F(TutorialTest, FixedStepLinesAreWrittenWhileEnabledEvenWithoutAHint) {
  auto f = buildField(8);
  newLevel(f);
  {
    eng::LogCapture log;
    for (int i = 0; i < 60; ++i) engine_.step();
    EXPECT_EQ(log.count("False-LAST"), 0u) << "disabled: silent";
  }
  f.tutorial->setEnabled(true);
  // Lowered after newLevel, because Rebase raises it.
  Tutorial::TutorialFlag = false;
  eng::LogCapture log;
  for (int i = 0; i < 60; ++i) engine_.step();  // one second: 50 fixed steps
  const size_t last = log.count("False-LAST");
  // One step of slack either way, since the fixed steps need not line up with the first and last
  // frame.
  EXPECT_GE(last, 49u);
  EXPECT_LE(last, 51u);
  EXPECT_EQ(log.count("0-POS"), last);
  // the two lines come in pairs, "-LAST" first
  const auto lines = log.lines();
  // Writing i + 1 on the left avoids the wrap of size() - 1 on an empty log. A False-LAST on the
  // very last line is passed over here, but the equal counts above would catch it.
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == "False-LAST") {
      EXPECT_EQ(lines[i + 1], "0-POS");
    }
}

TEST_F(TutorialTest, LastItemSearchWithoutLayoutGroupsOrQualifyingItemsIsHarmless) {
  auto f = buildField(8);
  newLevel(f);
  placeAllBut(f, 99);  // everything placed
  f.tutorial->FindLastObjects();
  EXPECT_EQ(f.hand->childCount(), 4u);
  // With its layout group inactive the search finds no items at all, and the list kept from the
  // earlier search must be emptied.
  f.eight->setActive(false);
  eng::LogCapture log;
  f.tutorial->FindLastObjects();
  EXPECT_TRUE(f.tutorial->allObjects.empty());
  EXPECT_EQ(log.lines().size(), 2u);
  f.tutorial->setEnabled(true);
  // The tutorial is run after the empty search to show that no last-item hint starts later on
  // either.
  for (int i = 0; i < 120; ++i) engine_.step();
  EXPECT_FALSE(f.tutorial->LastObjFlag) << "no last-item hint was started";
  EXPECT_EQ(f.tutorial->Position2, 0);
  EXPECT_EQ(f.hand->childCount(), 4u);
}

}  // namespace

namespace {

TEST_F(TutorialTest, AListTooShortForAHintSkipsItWithALogLine) {
  auto f = buildField(8);
  // Indices 0 to 3 exist and index 1 is empty, so hint 1 works only if it drew 2, hint 2 only if
  // it drew 3, and hint 3, which starts at 5, never does.
  std::vector<eng::Object*> shortList(f.items.begin(), f.items.begin() + 4);
  shortList[1] = nullptr;  // an item that was not found
  eng::LogCapture log;
  f.tutorial->GetValues(shortList, true);
  // Hints whose index is missing or empty are skipped; the third never fits.
  const int v1 = Tutorial::RandomValue1, v2 = Tutorial::RandomValue2;
  // The draw is random, so the expected count is worked out from it: draws of 2 and 4 make one
  // copy, giving the hand two children with its picture.
  const size_t made = size_t(v1 == 2) + size_t(v2 == 3);
  EXPECT_EQ(f.hand->childCount(), 1 + made);
  EXPECT_TRUE(log.containsSubstring("hint 3"));
  EXPECT_EQ(log.containsSubstring("hint 1"), v1 == 1);
  EXPECT_EQ(log.containsSubstring("hint 2"), v2 == 4);
  // Skipped hints must not switch the three-hint motion off.
  EXPECT_TRUE(f.tutorial->BaseFlag);
}

}  // namespace
