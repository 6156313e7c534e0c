// ShadowCreator.Loop: one dark, inactive, untouchable copy per item as its
// first child, behind the item, shifted by the margins; then the level's
// items go to the hint hand.

#include <gtest/gtest.h>

#include <string>

#include "effects_field.h"
#include "engine/core/log.h"

namespace {

using effects_test::buildField;
using effects_test::headlessConfig;

// Each test puts a small field of items into an empty scene 3, calls Loop() directly and then
// inspects the children the items have gained. The expected values cover the copy's look, its
// offset, its order and the components it must lose, and also what the tutorial receives
// afterwards. The engine is shared within a test, so a test that runs several cases has to replace
// the scene between them. The last tests cover a repeated call, a scene without layout groups and
// an item whose name is not found.
class ShadowCreatorTest : public ::testing::Test {
 protected:
  ShadowCreatorTest() : engine_(headlessConfig()) { engine_.newEmptyScene(3); }
  eng::Engine engine_;
};

TEST_F(ShadowCreatorTest, EveryItemGetsOneHiddenDarkShadowBehindIt) {
  struct Case {
    int items;
    bool bothActive;
  };
  // The third case has both groups active, and the holder is still expected to be the nine-item
  // one, so that group takes precedence.
  for (Case c : {Case{9, false}, Case{8, false}, Case{9, true}}) {
    SCOPED_TRACE(std::to_string(c.items) + (c.bothActive ? " (both groups active)" : ""));
    engine_.newEmptyScene(3);
    auto f = buildField(c.items, c.bothActive);
    eng::LogCapture log;
    f.shadows->Loop();
    EXPECT_EQ(log.lines().front(), "SHADOW");
    EXPECT_EQ(f.shadows->currentHolder(), c.items == 9 ? f.nine : f.eight);

    ASSERT_EQ(f.items.size(), size_t(c.items));
    for (int n = 1; n <= c.items; ++n) {
      SCOPED_TRACE(n);
      eng::Object* item = f.items[size_t(n - 1)];
      // Fatal on failure, because child(0) is read on the next line.
      ASSERT_EQ(item->childCount(), 1u);
      eng::Object* shadow = item->child(0);
      EXPECT_EQ(shadow->name(), item->name());
      EXPECT_FALSE(shadow->activeSelf());
      EXPECT_EQ(shadow->getComponent<game::Item>(), nullptr);
      EXPECT_EQ(shadow->getComponent<eng::Collider2D>(), nullptr);
      EXPECT_EQ(shadow->getComponent<game::ObjectAnimations>(), nullptr);
      auto* sr = shadow->getComponent<eng::SpriteRenderer>();
      ASSERT_NE(sr, nullptr);
      EXPECT_EQ(sr->color, (eng::Color{12 / 255.0f, 12 / 255.0f, 12 / 255.0f, 128 / 255.0f}));
      EXPECT_EQ(sr->sortingOrder, 1);
      const eng::Vec3 p = shadow->position();
      EXPECT_NEAR(p.x, effects_test::itemPlace(n).x + 0.25f, 1e-4f);
      EXPECT_NEAR(p.y, effects_test::itemPlace(n).y - 0.15f, 1e-4f);
      EXPECT_NEAR(p.z, 1.0f, 1e-4f);
      EXPECT_NEAR(shadow->localEulerAngles().z, 0.0f, 1e-3f);
      // the item itself keeps what makes it playable
      EXPECT_NE(item->getComponent<game::Item>(), nullptr);
      EXPECT_NE(item->getComponent<eng::BoxCollider2D>(), nullptr);
    }
    // The hint hand received the list: three copies from items 2 onwards.
    EXPECT_EQ(f.hand->childCount(), 4u);
    EXPECT_TRUE(f.tutorial->BaseFlag);
    // The bounds depend on the item count: 5 to 7 with eight items, 5 to 8 with nine.
    EXPECT_GE(game::Tutorial::RandomValue3, 5);
    EXPECT_LT(game::Tutorial::RandomValue3, c.items);
  }
}

TEST_F(ShadowCreatorTest, ShadowOfARotatedScaledItemIsUnrotatedAndKeepsTheItemsOrder) {
  auto f = buildField(8);
  eng::Object* item = f.items[3];
  item->setLocalEulerAngles(eng::Vec3(0, 0, 20));
  // An unusual order shows that the shadow's is derived from the item, one below it: 7 gives 6.
  item->getComponent<eng::SpriteRenderer>()->sortingOrder = 7;
  f.shadows->Loop();
  eng::Object* shadow = item->child(0);
  EXPECT_NEAR(shadow->localEulerAngles().z, 0.0f, 1e-3f);
  EXPECT_EQ(shadow->getComponent<eng::SpriteRenderer>()->sortingOrder, 6);
}

TEST_F(ShadowCreatorTest, ALevelLaidOutAgainDoesNotNestTheOldShadows) {
  auto f = buildField(8);
  f.shadows->Loop();
  f.shadows->Loop();  // the old shadows were not removed in between
  for (eng::Object* item : f.items) {
    SCOPED_TRACE(item->name());
    // The second call copies items that already carry a shadow. The two shadows must be siblings,
    // and neither copy may bring the earlier one along as its own child.
    ASSERT_EQ(item->childCount(), 2u);
    EXPECT_EQ(item->child(0)->childCount(), 0u);
    EXPECT_EQ(item->child(1)->childCount(), 0u);
  }
}

TEST_F(ShadowCreatorTest, WithoutAnyLayoutGroupNothingIsMade) {
  eng::Object* hand = eng::scene().createObject("TutorialOrigin");
  hand->addComponent<game::Tutorial>()->setEnabled(false);
  auto* sc = eng::scene().createObject("GamePlay")->addComponent<game::ShadowCreator>();
  // One frame lets the new components start before Loop() is called by hand.
  engine_.step();
  eng::LogCapture log;
  sc->Loop();
  // The whole log is compared, so a missing group must not add an error line after "SHADOW".
  EXPECT_EQ(log.lines(), std::vector<std::string>{"SHADOW"});
  EXPECT_EQ(hand->childCount(), 0u);
}

TEST_F(ShadowCreatorTest, AMissingItemLeavesAGapAndTheRestGetShadows) {
  auto f = buildField(9);
  // Items are looked up by name, so renaming index 6 makes Item7 unfindable while the object stays
  // in place. Its neighbours at 5 and 7 show that the loop carries on past the gap.
  f.items[6]->setName("Item7-renamed");
  eng::LogCapture log;
  f.shadows->Loop();
  EXPECT_TRUE(log.containsSubstring("Item7"));
  EXPECT_EQ(f.items[6]->childCount(), 0u);
  EXPECT_EQ(f.items[5]->childCount(), 1u);
  EXPECT_EQ(f.items[7]->childCount(), 1u);
}

}  // namespace
