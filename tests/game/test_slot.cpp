// Holders judging the items that rest on them, on a small field built in code:
// one holder, items with plain 1 x 1 colliders and an audio controller.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "game/playfield/drag_drop.h"
#include "game/playfield/item.h"
#include "game/playfield/slot.h"
#include "game/common/audio_controller.h"
#include "game_scene_fixture.h"
#include "headless_config.h"

namespace kidsort_test {
namespace {

using game::DragDrop;

constexpr eng::Vec3 kSlotAt{0, -5, 0};
constexpr eng::Vec3 kAway{0, 4, 0};

class SlotField : public ::testing::Test {
 protected:
  void SetUp() override {
    DragDrop::DragFlag = false;
    engine = std::make_unique<eng::Engine>(test_paths::headlessConfig(5, {}));
    eng::Scene& scene = engine->newEmptyScene(3);

    eng::Object* ac = scene.createObject("AudioController");
    eng::Object* src = scene.createObject("Sound", ac);
    audio = ac->addComponent<game::AudioController>();
    audio->soundSource = eng::refTo(src->addComponent<eng::AudioSource>());
    for (int i = 0; i < 17; ++i) audio->soundList.push_back(eng::emptyAudioClip("Audio/test_" + std::to_string(i)));

    eng::Object* h = scene.createObject("Holder1");
    h->setPosition(kSlotAt);
    auto* trigger = h->addComponent<eng::BoxCollider2D>();
    trigger->setSize({3, 3});
    trigger->isTrigger = true;
    slot = h->addComponent<game::Slot>();
    slot->Properity = "mavi";
    engine->step();
  }
  void TearDown() override {
    DragDrop::DragFlag = false;
    engine.reset();
  }

  // An item at rest away from the holder, its start place there.
  eng::Object* makeItem(const std::string& name, const std::string& key, bool withItem = true) {
    eng::Object* o = engine->scene().createObject(name);
    o->setPosition(kAway);
    o->addComponent<eng::BoxCollider2D>();
    if (withItem) {
      auto* it = o->addComponent<game::Item>();
      it->Properity = key;
      it->TrueSlot = kAway + eng::Vec3{5, 0, 0};  // far, so an accepted item slides for a while
    }
    engine->step();  // the item's own start runs here
    return o;
  }
  // Held by the finger over the holder, as the drag controller leaves it.
  void holdOverSlot(eng::Object& o, int position = 2) {
    DragDrop::DragFlag = true;
    if (auto* it = o.getComponent<game::Item>()) {
      it->Position = position;
      it->TouchFlag = true;
    }
    o.setPosition(kSlotAt);
    step(3);
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine->step();
      if (audio->soundClipsPlayed > seen) wrongSounds += audio->lastSoundClip == 3;
      seen = audio->soundClipsPlayed;
    }
  }

  std::unique_ptr<eng::Engine> engine;
  game::AudioController* audio = nullptr;
  game::Slot* slot = nullptr;
  int seen = 0;
  int wrongSounds = 0;
};

// What a holder decides once the finger is gone.
struct JudgeCase {
  const char* name;
  std::string objectName;
  std::string key;
  int position;   // Item.Position while held over the holder
  bool withItem;  // the object carries an Item
  int expectPosition;
  bool expectBack, expectTrueSlot;
  int expectSounds;   // wrong-drop sounds
  bool expectBlock;   // "BLOCK" in the log
  bool expectLocked;  // name begins with "_" right after the decision
};

class SlotJudgeTable : public SlotField, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(SlotJudgeTable, Decides) {
  const JudgeCase& c = GetParam();
  eng::Object* o = makeItem(c.objectName, c.key, c.withItem);
  holdOverSlot(*o, c.position);
  eng::LogCapture log;
  DragDrop::DragFlag = false;
  auto* it = o->getComponent<game::Item>();
  // Up to the frame of the decision (at the first physics step without the finger).
  for (int f = 0; f < 6; ++f) {
    step();
    if (it && (it->BackFlag || it->TrueSlotFlag)) break;
  }
  if (it) {
    EXPECT_EQ(it->Position, c.expectPosition) << c.name;
    EXPECT_EQ(it->BackFlag, c.expectBack) << c.name;
    EXPECT_EQ(it->TrueSlotFlag, c.expectTrueSlot) << c.name;
  }
  EXPECT_EQ(wrongSounds, c.expectSounds) << c.name;
  EXPECT_EQ(log.contains("BLOCK"), c.expectBlock) << c.name;
  EXPECT_EQ(o->name()[0] == '_', c.expectLocked) << c.name;
  // Staying on the holder for many more steps decides nothing again.
  step(20);
  EXPECT_EQ(wrongSounds, c.expectSounds) << c.name << ": the wrong-drop sound plays once";
  EXPECT_EQ(log.count("BLOCK"), c.expectBlock ? 1u : 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Drops, SlotJudgeTable,
    ::testing::Values(
        JudgeCase{"right key is accepted", "Item3", "mavi", 2, true, 3, false, true, 0, false, false},
        JudgeCase{"wrong key is refused and locked", "Item3", "sari", 2, true, 2, true, false, 1, true, true},
        JudgeCase{"keys are case-sensitive", "Item3", "Mavi", 2, true, 2, true, false, 1, true, true},
        JudgeCase{"a locked item goes home quietly", "_Item3", "mavi", 2, true, 2, true, false, 0, false, true},
        JudgeCase{"a placed item is ignored", "Item3", "sari", 3, true, 3, false, false, 0, false, false},
        JudgeCase{"an object without Item is ignored", "Item9", "", 2, false, 0, false, false, 0, false, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(SlotField, WhileTheFingerIsDownContactsAreOnlyLogged) {
  eng::Object* o = makeItem("Item2", "sari");
  eng::LogCapture log;
  holdOverSlot(*o);
  step(10);
  o->setPosition(kAway);
  step(5);
  EXPECT_TRUE(log.contains("ENTER"));
  EXPECT_TRUE(log.contains("EXIT"));
  EXPECT_EQ(o->name(), "Item2");
  EXPECT_EQ(o->getComponent<game::Item>()->Position, 2);
  EXPECT_FALSE(o->getComponent<game::Item>()->BackFlag);
  EXPECT_EQ(wrongSounds, 0);
  EXPECT_EQ(slot->lastName(), "Item2");
}

TEST_F(SlotField, ALockIsLiftedAfterOneSecond) {
  eng::Object* o = makeItem("Item5", "sari");
  holdOverSlot(*o);
  DragDrop::DragFlag = false;
  for (int f = 0; f < 6 && o->name() != "_Item5"; ++f) step();
  ASSERT_EQ(o->name(), "_Item5");
  EXPECT_EQ(slot->itemProperity(), "sari");
  // The refused item is on its way home; the lock holds for one second.
  int frames = 0;
  while (o->name() != "Item5" && frames < 200) {
    step();
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0, 1.0, 0.04);
}

TEST_F(SlotField, AnItemSlidingPastAHolderIsLockedAndCannotBeAccepted) {
  // Its right holder lies on the way home: no finger, so the touch locks it.
  eng::Object* o = makeItem("Item4", "mavi");
  auto* it = o->getComponent<game::Item>();
  it->FirstX = 0;
  it->FirstY = -9;  // home is below the holder
  it->Position = 2;
  it->TouchFlag = false;
  o->setPosition({0, -1, 0});
  bool everLocked = false;
  for (int f = 0; f < 120; ++f) {
    step();
    everLocked = everLocked || o->name()[0] == '_';
  }
  EXPECT_TRUE(everLocked);
  EXPECT_EQ(it->Position, 2) << "never accepted on the way";
  EXPECT_EQ(wrongSounds, 0);
}

TEST_F(SlotField, ASecondItemWithinTheLockSecondLendsItsNameToTheFirst) {
  eng::Object* a = makeItem("Item1", "sari");
  eng::Object* b = makeItem("Item6", "mavi");
  holdOverSlot(*a);
  DragDrop::DragFlag = false;
  step(2);
  ASSERT_EQ(a->name(), "_Item1");
  // The first goes home; the second is laid on the holder by the finger.
  DragDrop::DragFlag = true;
  auto* itB = b->getComponent<game::Item>();
  itB->Position = 2;
  itB->TouchFlag = true;
  b->setPosition(kSlotAt + eng::Vec3{0.5f, 0, 0});
  step(70);
  // The restored name is the one of the holder's latest contact.
  EXPECT_EQ(a->name(), "Item6");
}

// The same on the real game scene, through the finger.
class WrongDropTest : public GameScene {};

TEST_F(WrongDropTest, AWrongHolderRefusesOnceLocksForASecondAndSendsTheItemHome) {
  load(1);
  eng::Object* it = item(5);
  game::Item& c = itemOf(*it);
  eng::Object* wrong = holderFor(c.Properity, false);
  ASSERT_NE(wrong, nullptr);
  eng::LogCapture log;
  drag(*it, wrong->position());
  ASSERT_TRUE(stepUntil([&] { return c.BackFlag; }, 10));
  EXPECT_EQ(it->name(), "_Item5");
  EXPECT_EQ(sounds.clips.back(), 3);
  double lockedAt = engine->timeSinceLevelLoad();

  // Home again, unplaced; the lock lifts about a second after the refusal.
  ASSERT_TRUE(stepUntil([&] { return it->name() == "Item5"; }, 120));
  EXPECT_NEAR(engine->timeSinceLevelLoad() - lockedAt, 1.0, 0.05);
  ASSERT_TRUE(stepUntil([&] { return !c.BackFlag && !it->child(0)->activeSelf(); }, 240));
  EXPECT_NEAR(it->position().x, c.FirstX, 0.1f);
  EXPECT_NEAR(it->position().y, c.FirstY, 0.1f);
  EXPECT_EQ(c.Position, 2);
  EXPECT_TRUE(log.containsSubstring("Alpha:")) << "the shadow faded on the way in";
  EXPECT_EQ(log.count("BLOCK"), 1u);
  EXPECT_EQ(sounds.count(3), 1);
  EXPECT_EQ(DragDrop::Score, DragDrop::MaxScore);

  // Once home and free it can be picked and placed as usual.
  eng::Object* right = holderFor(c.Properity, true);
  drag(*it, right->position());
  EXPECT_TRUE(stepUntil([&] { return c.Position == 3; }, 10));
}

}  // namespace
}  // namespace kidsort_test
