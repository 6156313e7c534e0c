// Items moving by themselves once the finger lets go: home after a missed or
// refused drop, into the holder after an accepted one.

#include <cmath>
#include <string>

#include "game/playfield/object_animations.h"
#include "game_scene_fixture.h"

namespace kidsort_test {
namespace {

using game::DragDrop;

// Drags items with the GameScene fixture, then steps frames until a flag shows that the item has
// settled, and reads back its place, shadow, collider and sprite along with the score. Position
// tells the outcome: 2 after a return home, 3 after an accepted drop. TrueSlotFlag stays set
// during the slide into the holder, and the score drops only once it clears. Each wait has a frame
// limit, so an item that never settles fails the test instead of hanging it.
class ItemTest : public GameScene {};

TEST_F(ItemTest, AnItemDroppedOnEmptyGroundEasesHomeAndSettles) {
  load(1);
  eng::Object* it = item(4);
  game::Item& c = itemOf(*it);
  eng::Vec3 home{c.FirstX, c.FirstY, 0};
  eng::Vec3 ground = emptyGround(*it);
  drag(*it, ground);
  // Opened before the frames of the return are stepped, so that the Alpha: line logged on the way
  // is caught.
  eng::LogCapture log;
  ASSERT_TRUE(stepUntil([&] { return !c.TouchFlag; }, 5));

  // Each frame covers the same share of the remaining way: frame time x 5.
  float d0 = glm::distance(it->position(), home);
  step();
  float d1 = glm::distance(it->position(), home);
  // The ratio does not depend on the distance left. With a frame of 0.02 s it is 1 - 0.1 = 0.9, so
  // 2 units become 1.8.
  EXPECT_NEAR(d1 / d0, 1.0f - engine->deltaTime() * 5.0f, 0.01f);

  eng::Object* shadow = it->child(0);
  ASSERT_NE(shadow, nullptr);
  auto* shadowSr = shadow->getComponent<eng::SpriteRenderer>();
  float lastAlpha = shadowSr->color.a;
  bool faded = false;
  ASSERT_TRUE(stepUntil(
      [&] {
        float a = shadowSr->color.a;
        // Compares with the frame before. Frames without a change are skipped, and so is a rise,
        // such as when the colour is put back; a drop from 0.50 to 0.45 passes.
        if (a < lastAlpha - 1e-4f) {
          EXPECT_NEAR(lastAlpha - a, 0.05f, 1e-4f) << "the shadow fades by 0.05 per frame near home";
          faded = true;
        }
        lastAlpha = a;
        return !shadow->activeSelf();
      },
      240));
  // Without this the test would also pass if the shadow vanished at once and the check on the step
  // size never ran.
  EXPECT_TRUE(faded);
  EXPECT_TRUE(log.containsSubstring("Alpha:"));

  // Home: back at rest, swinging, drawn at its usual order with a fresh collider.
  EXPECT_NEAR(it->position().x, home.x, 0.1f);
  EXPECT_NEAR(it->position().y, home.y, 0.1f);
  EXPECT_FLOAT_EQ(it->position().z, 0);
  EXPECT_EQ(it->getComponent<eng::SpriteRenderer>()->sortingOrder, 2);
  EXPECT_TRUE(it->getComponent<game::ObjectAnimations>()->objectSwing);
  EXPECT_FALSE(c.BackFlag);
  EXPECT_EQ(c.Position, 2);
  auto* col = it->getComponent<eng::BoxCollider2D>();
  ASSERT_NE(col, nullptr);
  EXPECT_GT(col->size.x, 0.5f) << "the small collider of the drag is gone";
  eng::Color shadowColor{12 / 255.0f, 12 / 255.0f, 12 / 255.0f, 128 / 255.0f};
  // The shadow is hidden by now, but its alpha must be back from the fade to 128/255, about 0.5.
  EXPECT_NEAR(shadowSr->color.a, shadowColor.a, 1e-4f);
  EXPECT_NEAR(shadowSr->color.r, shadowColor.r, 1e-4f);
  EXPECT_EQ(DragDrop::Score, DragDrop::MaxScore) << "nothing was placed";
}

struct HomeColliderCase {
  const char* key;
  bool fiveByFive;
};

class HomeColliderTable : public ItemTest, public ::testing::WithParamInterface<HomeColliderCase> {};

TEST_P(HomeColliderTable, ComingHomeGivesTheRightCollider) {
  load(1);
  eng::Object* it = item(2);
  // The key is swapped before the drag, so the item already carries it when it comes home and its
  // collider is rebuilt.
  itemOf(*it).Properity = GetParam().key;
  drag(*it, emptyGround(*it));
  // The shadow is also hidden on an item that was never touched, so TouchFlag has to be clear as
  // well.
  ASSERT_TRUE(stepUntil([&] { return !it->child(0)->activeSelf() && !itemOf(*it).TouchFlag; }, 240));
  auto* col = it->getComponent<eng::BoxCollider2D>();
  ASSERT_NE(col, nullptr);
  if (GetParam().fiveByFive) {
    EXPECT_FLOAT_EQ(col->size.x, 5);
    EXPECT_FLOAT_EQ(col->size.y, 5);
  } else {
    EXPECT_NE(col->size.x, 5);
    // 0.5 is the width of the collider used during a drag; still finding it would mean that it was
    // never replaced.
    EXPECT_NE(col->size.x, 0.5f);
  }
}

// The keys double as test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Keys, HomeColliderTable,
                         ::testing::Values(HomeColliderCase{"s", true}, HomeColliderCase{"g", false},
                                           HomeColliderCase{"m", false}, HomeColliderCase{"mavi", false}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST_F(ItemTest, ARightDropSlidesInAndCountsOnlyWhenItComesToRest) {
  load(1);
  eng::Object* it = item(7);
  game::Item& c = itemOf(*it);
  eng::Object* holder = holderFor(c.Properity, true);
  ASSERT_NE(holder, nullptr);
  // Drop a little off the holder's centre so the slide takes a few frames.
  eng::Vec3 drop = holder->position() + eng::Vec3{0.8f, 0.6f, 0};
  drag(*it, drop);
  ASSERT_TRUE(stepUntil([&] { return c.Position == 3; }, 10));
  EXPECT_TRUE(c.TrueSlotFlag);
  EXPECT_EQ(DragDrop::Score, DragDrop::MaxScore) << "accepting does not count yet";
  EXPECT_EQ(sounds.count(2), 0) << "no sound at the moment of acceptance";

  ASSERT_TRUE(stepUntil([&] { return !c.TrueSlotFlag; }, 120));
  EXPECT_EQ(DragDrop::Score, DragDrop::MaxScore - 1);
  EXPECT_EQ(sounds.clips.back(), 2);
  // Compared exactly, unlike the return home: the slide has to end on the slot itself.
  EXPECT_EQ(it->position(), c.TrueSlot);
  EXPECT_FALSE(it->child(0)->activeSelf());
  EXPECT_FALSE(it->getComponent<eng::BoxCollider2D>()->enabled());
  EXPECT_TRUE(it->getComponent<game::ObjectAnimations>()->turn_smaller_changeAlpha);
  eng::Object* spark = eng::find("Particle0");
  ASSERT_NE(spark, nullptr) << "a spark is left at the slot";
  EXPECT_NEAR(spark->position().x, c.TrueSlot.x, 1e-4f);
  EXPECT_NEAR(spark->position().y, c.TrueSlot.y, 1e-4f);

  // Spin, shrink and fade: about 51 frames, then hidden at full scale.
  auto* sr = it->getComponent<eng::SpriteRenderer>();
  int frames = 0;
  // The cap of 100 ends the loop if the sprite is never switched off, and the upper limit below
  // then fails.
  while (sr->enabled() && frames < 100) {
    step();
    ++frames;
  }
  EXPECT_GE(frames, 48);
  EXPECT_LE(frames, 54);
  EXPECT_FLOAT_EQ(it->localScale().x, 1);
  EXPECT_EQ(DragDrop::Score, DragDrop::MaxScore - 1) << "counted once";
}

TEST_F(ItemTest, PlacingEveryItemEndsTheLevel) {
  load(3);
  int n = DragDrop::MaxScore;
  eng::Object* group = layout();
  for (int k = 0; k < n; ++k) {
    // Indexing by k relies on placed items staying children of the group in the same order.
    eng::Object* it = group->child(size_t(k));
    eng::Object* holder = holderFor(itemOf(*it).Properity, true);
    ASSERT_NE(holder, nullptr) << it->name();
    drag(*it, holder->position());
    // TrueSlotFlag is also clear before a drop is accepted, so Position 3 is needed to tell a
    // finished slide from one not yet begun.
    ASSERT_TRUE(stepUntil([&] { return itemOf(*it).Position == 3 && !itemOf(*it).TrueSlotFlag; }, 60)) << it->name();
  }
  EXPECT_EQ(DragDrop::Score, 0);
  // The last item brings the score to 0 during the wait; one more frame lets the finish be
  // noticed.
  step();
  EXPECT_TRUE(dragDrop()->FinishFlag);
  // Sparks are numbered from 0 in order of placing, so nine items end with Particle8.
  EXPECT_NE(eng::find("Particle" + std::to_string(n - 1)), nullptr);
}

}  // namespace
}  // namespace kidsort_test
