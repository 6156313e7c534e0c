// The game scene as a child first sees it: what the scene file holds and how
// the first level of each game is laid out on it.

#include <algorithm>
#include <string>

#include "engine/animation/animation.h"
#include "engine/render/particles.h"
#include "engine/ui/ui.h"
#include "game/playfield/particle_destroyer.h"
#include "game/playfield/particle_script.h"
#include "game/playfield/shadow_creator.h"
#include "game/shell/loading_script.h"
#include "game_scene_fixture.h"

namespace kidsort_test {
namespace {

using game::DragDrop;

// Checks the game scene once the GameScene fixture has loaded it, by looking objects up and
// reading their components back. One suite runs for game types 1 to 3 and compares the items of
// the first level with their holders; the other loads type 1 and checks table positions, named
// objects and a click on the back button. In every test load comes first, because the lookups
// after it read the scene it has set up. The score is static state of DragDrop, shared with the
// item tests.
class GameSceneLayout : public GameScene, public ::testing::WithParamInterface<int> {};

TEST_P(GameSceneLayout, FirstLevelIsLaidOutForTheChild) {
  load(GetParam());
  game::GameController* gc = controller();
  EXPECT_EQ(gc->type, GetParam());
  EXPECT_EQ(gc->gameOrder, 1);
  eng::Object* group = layout();
  eng::Object* set = holders();
  ASSERT_NE(group, nullptr);
  ASSERT_NE(set, nullptr);
  // The name of the group decides the rest: NineObjects needs its own holder set with three
  // holders, while the other layout needs EightObjectsHolder with two.
  bool nine = group->name() == "NineObjects";
  EXPECT_EQ(set->name(), nine ? "NineObjectsHolder" : "EightObjectsHolder");
  EXPECT_EQ(int(group->childCount()), DragDrop::MaxScore);
  // Score counts down. A fresh level starts at MaxScore, each placed item takes one off, and 0
  // ends the level.
  EXPECT_EQ(DragDrop::Score, DragDrop::MaxScore);
  EXPECT_EQ(set->childCount(), nine ? 3u : 2u);

  // Starts far above the play area so that the first item's bottom edge replaces it. An item
  // centred at y 1 with a half height of 1.5 gives -0.5. The loop over the holders needs the final
  // value, so it has to run second.
  float lowestItem = 1e9f;
  for (const auto& o : group->children()) {
    SCOPED_TRACE(o->name());
    auto* it = o->getComponent<game::Item>();
    ASSERT_NE(it, nullptr);
    EXPECT_FALSE(it->Properity.empty());
    EXPECT_FALSE(it->imageName.empty());
    // 1 is the value before any drag; the item tests see 2 after a return home and 3 after an
    // accepted drop.
    EXPECT_EQ(it->Position, 1);
    ASSERT_NE(o->getComponent<eng::BoxCollider2D>(), nullptr);
    auto* sr = o->getComponent<eng::SpriteRenderer>();
    EXPECT_TRUE(sr->sprite && !sr->sprite->empty()) << "picture " << sr->spritePath();
    EXPECT_EQ(sr->sortingOrder, 2);
    // The drop shadow: first child, hidden, just behind the item.
    ASSERT_GT(o->childCount(), 0u);
    EXPECT_FALSE(o->child(0)->activeSelf());
    EXPECT_EQ(o->child(0)->getComponent<eng::SpriteRenderer>()->sortingOrder, 1);
    // Its holder is one with the same key, at the place the item slides to.
    eng::Object* h = holderFor(it->Properity, true);
    ASSERT_NE(h, nullptr) << "no holder for " << it->Properity;
    // The distance takes in all axes, so a slot with the right x and y but another z fails too.
    EXPECT_NEAR(glm::distance(h->position(), it->TrueSlot), 0, 1e-4f);
    eng::Bounds b = sr->bounds();
    lowestItem = std::min(lowestItem, b.center.y - b.extents.y);
    // Everything a child must reach lies inside the reference area.
    EXPECT_LT(std::abs(o->position().x), eng::kReferenceWidth / 2);
    EXPECT_LT(std::abs(o->position().y), eng::kReferenceHeight / 2);
  }
  for (const auto& h : set->children()) {
    SCOPED_TRACE(h->name());
    auto* col = h->getComponent<eng::BoxCollider2D>();
    ASSERT_NE(col, nullptr);
    EXPECT_TRUE(col->isTrigger);
    // Holders stand along the bottom, below every item.
    EXPECT_LT(col->bounds().center.y + col->bounds().extents.y, lowestItem);
    EXPECT_GT(col->bounds().center.y - col->bounds().extents.y, -eng::kReferenceHeight / 2);
  }
}

// The parameter is the game type handed to load, and the lambda puts it in the test name, so a
// failure reads type2 instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Games, GameSceneLayout, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "type" + std::to_string(info.param); });

class GameSceneFile : public GameScene {};

TEST_F(GameSceneFile, ItemObjectsStandAtTheControllersTablePlaces) {
  load(1);
  eng::Scene& scene = engine->scene();
  game::GameController* gc = controller();
  // The loops below index both tables without a bounds check, so the sizes must hold before they
  // run.
  ASSERT_EQ(gc->positionsNine.size(), 9u);
  ASSERT_EQ(gc->positionsEight.size(), 8u);
  // The first level has been built on one layout; the other still shows the file's places.
  for (int i = 0; i < 9; ++i) {
    // Object names count from 1 and the tables from 0: Item1 belongs to entry 0 and Item9 to entry
    // 8.
    eng::Object* o = scene.findPath("NineObjects/Item" + std::to_string(i + 1));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->localPosition(), gc->positionsNine[size_t(i)]) << o->path();
  }
  for (int i = 0; i < 8; ++i) {
    eng::Object* o = scene.findPath("EightObjects/Item" + std::to_string(i + 1));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->localPosition(), gc->positionsEight[size_t(i)]) << o->path();
  }
  EXPECT_EQ(scene.findPath("EightObjects/Item9"), nullptr);
}

TEST_F(GameSceneFile, HoldsEverythingThePlayFieldReachesByName) {
  load(1);
  eng::Scene& scene = engine->scene();
  DragDrop* dd = dragDrop();
  EXPECT_EQ(dd->giftNum, 37);
  EXPECT_EQ(dd->giftNamePattern, "a_toy_");
  EXPECT_EQ(dd->gift, 2);
  // Stops the test here if a reference is missing, since the lines below dereference them.
  ASSERT_TRUE(dd->fade && dd->lumbo_house && dd->lumbo_gift && dd->toy);
  EXPECT_EQ(dd->toy->parent(), dd->lumbo_gift.get());
  // Together with the parent check this ties the name to the reference: Gift has to be lumbo_gift
  // itself, with the toy as its first child.
  EXPECT_EQ(eng::find("Gift")->child(0), dd->toy.get());
  // The character waits below the bottom edge, where no one sees it.
  EXPECT_LT(dd->lumbo_gift->position().y, -5.15f);
  EXPECT_NE(dd->lumbo_house->getComponent<eng::Animation>(), nullptr);
  EXPECT_FLOAT_EQ(dd->lumbo_house->getComponent<eng::SpriteRenderer>()->color.a, 0);

  auto* fadeAnim = dd->fade->getComponent<eng::Animation>();
  ASSERT_NE(fadeAnim, nullptr);
  ASSERT_NE(fadeAnim->state("fade"), nullptr);
  EXPECT_NEAR(fadeAnim->state("fade")->length, 1.0f, 1e-4f);
  EXPECT_NE(dd->fade->getComponent<eng::UIRect>()->sizeDelta.x, 0);

  auto* shadows = eng::find("GamePlay")->getComponent<game::ShadowCreator>();
  ASSERT_NE(shadows, nullptr);
  // Only the signs are pinned, so the amounts can be tuned without touching this test.
  EXPECT_GT(shadows->MarginX, 0);
  EXPECT_LT(shadows->MarginY, 0);

  game::AudioController* a = audio();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->soundList.size(), 38u);
  EXPECT_EQ(a->musicList.size(), 1u);
  EXPECT_TRUE(a->soundSource && a->musicSource);
  // Two distinct sources are required; one source assigned to both fields would still pass the
  // check above.
  EXPECT_NE(a->soundSource.get(), a->musicSource.get());
  // The list is read by index. A clip inserted before entry 15 would shift this one and fail here.
  EXPECT_EQ(a->soundList[15]->path(), "Audio/pick_pop");
  EXPECT_TRUE(a->isPersistant);

  eng::Object* effects = eng::find("EffectScript");
  ASSERT_NE(effects, nullptr);
  auto* ps = effects->getComponent<game::ParticleScript>();
  ASSERT_TRUE(ps && ps->ParticleTemplate);
  EXPECT_FALSE(ps->ParticleTemplate->activeSelf()) << "the template itself never bursts or times out";
  auto* emitter = ps->ParticleTemplate->getComponent<eng::ParticleEmitter>();
  ASSERT_NE(emitter, nullptr);
  // A missing sprite shows up as a failed comparison instead of a null dereference.
  EXPECT_EQ(emitter->sprite ? emitter->sprite->path() : "", "Effects/spark");
  EXPECT_NE(ps->ParticleTemplate->getComponent<game::ParticleDestroyer>(), nullptr);

  eng::Object* hand = eng::find("TutorialOrigin");
  ASSERT_NE(hand, nullptr);
  EXPECT_FALSE(hand->getComponent<game::Tutorial>()->enabled());
  ASSERT_EQ(hand->childCount(), 4u) << "the hand picture and three hint copies";
  EXPECT_EQ(hand->child(0)->getComponent<eng::SpriteRenderer>()->spritePath(), "UI/hand");

  eng::Object* bg = eng::find("MainBG");
  ASSERT_NE(bg, nullptr);
  // Lower orders are drawn further back, so -10 keeps the background behind the shadows at 1 and
  // the items at 2.
  EXPECT_EQ(bg->getComponent<eng::SpriteRenderer>()->sortingOrder, -10);

  eng::Object* back = scene.findAny("BackButton");
  ASSERT_NE(back, nullptr);
  // onClick is text, and the call only has to appear somewhere in it, so other actions may stand
  // beside it.
  EXPECT_NE(back->getComponent<eng::Button>()->onClick.find("openScene(1)"), std::string::npos);
}

TEST_F(GameSceneFile, TheBackButtonSoundsAndStartsTheLoadingOverlay) {
  load(1);
  eng::Object* back = eng::find("BackButton");
  ASSERT_NE(back, nullptr);
  auto* loading = eng::find("Loading")->getComponent<game::LoadingScript>();
  ASSERT_NE(loading, nullptr);
  EXPECT_FALSE(loading->isActive);
  // The results are read without stepping a frame, so the sound and the overlay must both start
  // within the click itself.
  back->getComponent<eng::Button>()->click();
  EXPECT_EQ(audio()->lastSoundClip, 1) << "the back sound";
  EXPECT_TRUE(loading->isActive);
  EXPECT_TRUE(loading->btn && loading->btn->object().activeSelf());
}

}  // namespace
}  // namespace kidsort_test
