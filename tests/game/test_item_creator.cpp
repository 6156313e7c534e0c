// The item creator: reference pixels to world units, the items and their
// hidden final images, the records it overwrites, the types it refuses, the
// board a scene description lists under it, and the shipped board played to
// its end through the input layer.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/camera.h"
#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/resources/scene_file.h"
#include "engine/render/sprite.h"
#include "game/levels/board_end.h"
#include "game/levels/item_creator.h"
#include "game/playfield/drag_drop.h"
#include "game/playfield/item.h"
#include "game/playfield/object_animations.h"
#include "game/playfield/slot.h"
#include "game/register.h"
#include "game_scene_fixture.h"
#include "headless_config.h"
#include "test_paths.h"

namespace {

namespace fs = std::filesystem;
using game::ItemCreator;
using game::ItemProperities;

// Exercises the item creator in three ways: createItems is called directly on hand-written
// records, boards are written as scene text and stepped once, and a loaded board is played by
// dragging. createItems writes world coordinates back into the list it is given, so the checks
// read that same list after the call. Objects are found by name, Item or FinalItem plus the index
// in the list. DragDrop::Score and MaxScore are static and shared by all boards, so a test starts
// its own board before it reads them. Checks that need picture files run only when the asset
// folder holds the .generated marker.
bool picturesGenerated() { return fs::exists(test_paths::assetDir() / ".generated"); }

// Gives each test its own engine, with one root object carrying the creator. The components are
// registered before the first scene text that names ItemCreator as an element is loaded.
class ItemCreatorTest : public ::testing::Test {
 protected:
  static eng::EngineConfig config() { return test_paths::headlessConfig(5); }
  ItemCreatorTest() : engine_(config()) {
    game::registerGameComponents(engine_.registry());
    creator_ = engine_.scene().createObject("Creator")->addComponent<ItemCreator>();
    // The path is put directly in front of the record's name, so the closing slash is needed:
    // "ToyRoom/" and "a_toy_0" give "ToyRoom/a_toy_0".
    creator_->sourcePath = "ToyRoom/";
  }
  // findAny also reaches inactive objects, which the hidden FinalItem objects are.
  eng::Object* any(const std::string& name) { return engine_.scene().findAny(name); }

  eng::Engine engine_;
  // Belongs to the object in the scene, not to the fixture. A test that opens a new empty scene
  // has to create a creator there and assign it here before using it again.
  ItemCreator* creator_ = nullptr;
};

TEST_F(ItemCreatorTest, ReferencePixelsBecomeWorldUnitsOnAnyScreen) {
  struct Case {
    float x, y, wx, wy;
  };
  // One unit is 100 reference pixels, measured from the picture's centre at (1024, 768), and y is
  // turned to point up. The last case gives (300 - 1024) / 100 = -7.24 and (768 - 260) / 100 =
  // 5.08.
  const Case cases[] = {
      {1024, 768, 0, 0}, {0, 0, -10.24f, 7.68f}, {2048, 1536, 10.24f, -7.68f}, {300, 260, -7.24f, 5.08f}};
  // A 4:3, a wide and an upright screen must give the same numbers, because the reference picture
  // and not the screen sets the scale.
  for (auto [w, h] : {std::pair{1024, 768}, std::pair{1280, 720}, std::pair{777, 1333}}) {
    engine_.camera().setScreenSize(w, h);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(c.x) + "," +
                   std::to_string(c.y));
      EXPECT_NEAR(ItemCreator::worldX(engine_.camera(), c.x), c.wx, 1e-5f);
      EXPECT_NEAR(ItemCreator::worldY(engine_.camera(), c.y), c.wy, 1e-5f);
    }
  }
}

TEST_F(ItemCreatorTest, ItemsAreNumberedFromZeroWithTheirKeysTargetsAndSwing) {
  // A record lists start x and y, target x and y, the picture name and the group. The second
  // record runs from the top left corner to the bottom right one.
  std::vector<ItemProperities> list = {{1024, 768, 0, 0, "a_toy_0", "toy"}, {0, 0, 2048, 1536, "a_toy_6", "food"}};
  // The 7 does not shift the numbering, which still begins at Item0. Types 0, 1 and 2 make items
  // in these tests.
  creator_->createItems(list, 7, 1);

  // The records now hold world coordinates.
  EXPECT_NEAR(list[0].getCoordinateX1(), 0, 1e-5f);
  EXPECT_NEAR(list[0].getCoordinateY1(), 0, 1e-5f);
  // The target of the first record was pixel (0, 0), the top left corner, so it becomes (-10.24,
  // 7.68). Start and target are converted by the same rule.
  EXPECT_NEAR(list[0].getCoordinateX2(), -10.24f, 1e-5f);
  EXPECT_NEAR(list[0].getCoordinateY2(), 7.68f, 1e-5f);
  EXPECT_NEAR(list[1].getCoordinateX2(), 10.24f, 1e-5f);
  EXPECT_NEAR(list[1].getCoordinateY2(), -7.68f, 1e-5f);

  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    eng::Object* o = any("Item" + std::to_string(i));
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(o->parent(), nullptr);
    eng::Vec3 p = o->position();
    EXPECT_NEAR(p.x, list[i].PositionX1, 1e-6f);
    EXPECT_NEAR(p.y, list[i].PositionY1, 1e-6f);
    EXPECT_EQ(p.z, 0.0f);
    auto* item = o->getComponent<game::Item>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Properity, list[i].group);
    // Compared exactly, since both sides come from the converted record and no further arithmetic
    // should lie between them. The z of a target is 0.
    EXPECT_EQ(item->TrueSlot, eng::Vec3(list[i].PositionX2, list[i].PositionY2, 0));
    EXPECT_NEAR(item->FirstX, p.x, 1e-6f) << "the item takes its start place from where it was made";
    EXPECT_NEAR(item->FirstY, p.y, 1e-6f);
    EXPECT_TRUE(o->getComponent<game::ObjectAnimations>()->objectSwing);
    auto* sr = o->getComponent<eng::SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    if (picturesGenerated()) {
      ASSERT_NE(sr->sprite, nullptr);
      EXPECT_EQ(sr->sprite->path(), "ToyRoom/" + list[i].name);
    }
    EXPECT_NE(o->getComponent<eng::BoxCollider2D>(), nullptr);
  }
  // Two records give two items, so the number after the last one stays unused.
  EXPECT_EQ(any("Item2"), nullptr);
}

TEST_F(ItemCreatorTest, FinalImagesAreHiddenUnderTheirItemsAtDepthPointNineNine) {
  std::vector<ItemProperities> list = {{500, 400, 0, 0, "a_toy_0", "toy"}, {1500, 400, 0, 0, "a_toy_6", "food"}};
  creator_->createItems(list, 0, 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    eng::Object* item = any("Item" + std::to_string(i));
    eng::Object* final = any("FinalItem" + std::to_string(i));
    ASSERT_NE(final, nullptr);
    // The final image is a child of the item with the same index. Its position is still read in
    // world units, so x and y must equal the item's own and only z differs.
    EXPECT_EQ(final->parent(), item);
    EXPECT_FALSE(final->activeSelf());
    eng::Vec3 p = final->position();
    EXPECT_NEAR(p.x, item->position().x, 1e-5f);
    EXPECT_NEAR(p.y, item->position().y, 1e-5f);
    EXPECT_FLOAT_EQ(p.z, 0.99f);
    if (picturesGenerated()) {
      auto* sr = final->getComponent<eng::SpriteRenderer>();
      ASSERT_NE(sr->sprite, nullptr);
      // The second picture is found by adding "_yer" to the record's name, as in
      // "ToyRoom/a_toy_0_yer".
      EXPECT_EQ(sr->sprite->path(), "ToyRoom/" + list[i].name + "_yer");
    }
  }
}

TEST_F(ItemCreatorTest, ColliderFitsThePictureOrTwoThirdsOfIt) {
  if (!picturesGenerated()) GTEST_SKIP() << "pictures are not generated in this build";
  for (bool specific : {false, true}) {
    SCOPED_TRACE(specific);
    // Each pass needs an empty scene, or the lookup of "Item0" could return the item of the pass
    // before. The old creator goes with the old scene, so a new one is made and set up again.
    engine_.newEmptyScene();
    creator_ = engine_.scene().createObject("Creator")->addComponent<ItemCreator>();
    creator_->sourcePath = "ToyRoom/";
    creator_->SpecificCollider = specific;
    std::vector<ItemProperities> list = {{1024, 768, 0, 0, "a_toy_0", "toy"}};
    creator_->createItems(list, 0, 0);
    eng::Vec2 size = any("Item0")->getComponent<eng::BoxCollider2D>()->getSize();
    // 200 pixels at 100 pixels per unit are 2 units. With SpecificCollider set, each side shrinks
    // to 2 * 2 / 3, about 1.333.
    const float expected = specific ? 2.0f * 2.0f / 3.0f : 2.0f;  // the toys are 200 x 200 pixels
    EXPECT_NEAR(size.x, expected, 1e-4f);
    EXPECT_NEAR(size.y, expected, 1e-4f);
  }
}

// createItems keeps no note that a list is already converted, so a caller must hand it reference
// pixels each time.
TEST_F(ItemCreatorTest, TheSameListTwiceIsConvertedTwiceAndLandsElsewhere) {
  std::vector<ItemProperities> list = {{1224, 568, 1024, 768, "a_toy_0", "toy"}};
  creator_->createItems(list, 0, 0);
  const float x1 = list[0].PositionX1, y1 = list[0].PositionY1;  // (2, 2)
  creator_->createItems(list, 0, 0);
  // The world value 2 is read as a pixel the second time: x becomes 2 / 100 - 10.24 = -10.22 and y
  // becomes (1536 - 2) / 100 - 7.68 = 7.66, close to the top left corner.
  EXPECT_NEAR(list[0].PositionX1, x1 / 100 - 10.24f, 1e-4f);
  EXPECT_NEAR(list[0].PositionY1, (1536 - y1) / 100 - 7.68f, 1e-4f);
  int items = 0;
  // Counted by walking the scene, because a lookup by name returns a single object and would not
  // show the duplicate.
  engine_.scene().forEach([&](eng::Object& o) { items += o.name() == "Item0"; }, false);
  EXPECT_EQ(items, 2) << "a second set with the same names";
}

TEST_F(ItemCreatorTest, EmptyListsAndUnknownTypesMakeNoItem) {
  std::vector<ItemProperities> none;
  creator_->createItems(none, 0, 0);
  // The one root is the creator's own object, so nothing was added beside it.
  EXPECT_EQ(engine_.scene().roots().size(), 1u);

  // The passes can share a scene because none of them may leave an object behind.
  for (int type : {3, -1, 99}) {
    SCOPED_TRACE(type);
    std::vector<ItemProperities> list = {{100, 100, 0, 0, "a_toy_0", "toy"}, {200, 100, 0, 0, "a_toy_1", "toy"}};
    eng::LogCapture log;
    creator_->createItems(list, 0, type);
    EXPECT_EQ(any("Item0"), nullptr);
    EXPECT_EQ(any("FinalItem0"), nullptr);
    // An unknown type is turned away before the conversion, so the records still hold the pixels
    // they came with.
    EXPECT_EQ(list[0].PositionX1, 100.0f) << "nothing converted";
    // The final images find no item: each index is skipped with one line.
    EXPECT_EQ(log.count("ITEMCREATOR: no \"Item0\" for its final image; skipped"), 1u);
    EXPECT_EQ(log.count("ITEMCREATOR: no \"Item1\" for its final image; skipped"), 1u);
  }
}

TEST_F(ItemCreatorTest, FinalImagesGoUnderObjectsThatAlreadyCarryTheName) {
  // With a type that makes no item, the scene's own "Item0" is the one found.
  eng::Object* own = engine_.scene().createObject("Item0");
  // A place away from the origin shows that the image follows the object found and not the record,
  // whose start would convert to (-9.24, 6.68).
  own->setPosition({3, -1, 0});
  std::vector<ItemProperities> list = {{100, 100, 0, 0, "a_toy_0", "toy"}};
  creator_->createItems(list, 0, 5);
  eng::Object* final = any("FinalItem0");
  ASSERT_NE(final, nullptr);
  EXPECT_EQ(final->parent(), own);
  // The object stands at z 0, so the image ends at 0.99.
  EXPECT_EQ(final->position(), eng::Vec3(3, -1, 0.99f));
}

TEST_F(ItemCreatorTest, AMissingPictureLeavesAnEmptySpriteButTheItemIsMade) {
  std::vector<ItemProperities> list = {{1024, 768, 0, 0, "no_such_toy", "toy"}};
  eng::LogCapture log;
  creator_->createItems(list, 0, 0);
  eng::Object* o = any("Item0");
  ASSERT_NE(o, nullptr);
  auto& sprite = o->getComponent<eng::SpriteRenderer>()->sprite;
  // Either a null sprite or an empty one is accepted, so code that reads an item's sprite has to
  // allow for both.
  EXPECT_TRUE(!sprite || sprite->empty());
  EXPECT_NE(o->getComponent<game::Item>(), nullptr);
  ASSERT_NE(any("FinalItem0"), nullptr);
  // Both pictures are looked for, the item's and the one with "_yer", and each miss is logged with
  // its full path.
  EXPECT_TRUE(log.containsSubstring("ToyRoom/no_such_toy"));
  EXPECT_TRUE(log.containsSubstring("ToyRoom/no_such_toy_yer"));
}

TEST_F(ItemCreatorTest, TutorialImagesMakeNothing) {
  std::vector<ItemProperities> list = {{1024, 768, 0, 0, "a_toy_0", "toy"}};
  creator_->createTutorialImages(list);
  EXPECT_EQ(engine_.scene().roots().size(), 1u);
  // The start is still in pixels, so this call neither makes objects nor converts the list.
  EXPECT_EQ(list[0].PositionX1, 1024.0f);
}

// Boards listed in scene descriptions.
std::string boardScene(const std::string& items) {
  return "<scene number=\"9\"><object name=\"Board\"><ItemCreator sourcePath=\"ToyRoom/\">" + items +
         "</ItemCreator></object></scene>";
}

TEST_F(ItemCreatorTest, ASceneBoardIsLaidOutWhenTheSceneStartsAndSetsTheScore) {
  // Both counters are static, so they are cleared first and the 2 read later can only come from
  // this board.
  game::DragDrop::Score = 0;
  game::DragDrop::MaxScore = 0;
  eng::SceneLoadError error;
  ASSERT_TRUE(
      eng::loadSceneText(boardScene("<item name=\"a_toy_0\" group=\"toy\" start=\"1024 768\" target=\"0 0\"/>"
                                    "<item name=\"a_toy_6\" group=\"food\" start=\"0 0\" target=\"2048 1536\"/>"),
                         "board.xml", engine_.newEmptyScene(9), &error))
      << error.text();
  auto* creator = any("Board")->getComponent<ItemCreator>();
  // Loading only fills the creator's board list. The objects and the score follow in the first
  // step.
  ASSERT_EQ(creator->board.size(), 2u);
  EXPECT_EQ(creator->board[1].group, "food");
  EXPECT_EQ(any("Item0"), nullptr) << "made when the scene starts";
  engine_.step();
  ASSERT_NE(eng::find("Item1"), nullptr);
  EXPECT_NEAR(eng::find("Item1")->position().x, -10.24f, 1e-5f);
  EXPECT_EQ(eng::find("Item1")->getComponent<game::Item>()->Properity, "food");
  EXPECT_EQ(game::DragDrop::MaxScore, 2);
  EXPECT_EQ(game::DragDrop::Score, 2);
  // The conversion overwrites the list it works on, so an unchanged 1024 shows that the listed
  // board itself was not the one converted.
  EXPECT_EQ(creator->board[0].PositionX1, 1024.0f) << "the listed board stays in reference pixels";
}

TEST_F(ItemCreatorTest, ABadBoardIsRefusedWithItsLine) {
  struct Case {
    const char* items;
    const char* problem;
  };
  // Each entry breaks one rule: a foreign element, a missing name, a single number where a pair is
  // needed, a point that is not numeric, and an attribute nobody reads. The second text is only
  // searched for within the full message.
  const Case cases[] = {
      {"<thing/>", "<item> elements only"},
      {"<item group=\"a\" start=\"1 2\" target=\"3 4\"/>", "needs name"},
      {"<item name=\"a\" group=\"a\" start=\"1\" target=\"3 4\"/>", "start"},
      {"<item name=\"a\" group=\"a\" start=\"1 2\" target=\"x y\"/>", "target"},
      {"<item name=\"a\" group=\"a\" start=\"1 2\" target=\"3 4\" size=\"2\"/>", "unknown attribute \"size\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    eng::SceneLoadError error;
    EXPECT_FALSE(
        eng::loadSceneText(boardScene(std::string("\n") + c.items), "board.xml", engine_.newEmptyScene(9), &error));
    EXPECT_NE(error.message.find(c.problem), std::string::npos) << error.text();
    EXPECT_EQ(error.line, 2) << error.text();
  }
}

// An item with a point outside the 2048 x 1536 picture could never be
// finished: it is left out with one line naming the file, its line and the
// item, and the rest of the board plays. So are the items past the most a
// board holds.
TEST_F(ItemCreatorTest, ItemsOutsideThePictureAndPastTheMostAreLeftOut) {
  // The target lies exactly on the bottom right corner, so the edges themselves count as inside.
  const std::string good = "<item name=\"a_toy_0\" group=\"toy\" start=\"1024 768\" target=\"2048 1536\"/>\n";
  struct Case {
    std::string bad;
    const char* name;
  } cases[] = {
      {"<item name=\"far\" group=\"toy\" start=\"1e30 -1e30\" target=\"10 10\"/>", "far"},
      {"<item name=\"left\" group=\"toy\" start=\"-0.5 10\" target=\"10 10\"/>", "left"},
      {"<item name=\"below\" group=\"toy\" start=\"10 10\" target=\"10 1536.5\"/>", "below"},
      {"<item name=\"right\" group=\"toy\" start=\"2049 0\" target=\"10 10\"/>", "right"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad);
    eng::SceneLoadError error;
    ASSERT_TRUE(eng::loadSceneText(boardScene("\n" + good + c.bad + "\n" + good), "board.xml", engine_.newEmptyScene(9),
                                   &error))
        << error.text();
    // Capturing begins after the load, because the bad points are reported when the board is laid
    // out.
    eng::LogCapture log;
    engine_.step();
    EXPECT_EQ(game::DragDrop::MaxScore, 2);
    // The numbering closes the gap: the good item after the bad one becomes Item1, so no number is
    // left free.
    ASSERT_NE(eng::find("Item1"), nullptr);
    EXPECT_EQ(eng::find("Item2"), nullptr);
    ASSERT_EQ(log.lines().size(), 2u) << log.lines().front();
    EXPECT_EQ(log.lines()[0], std::string("ITEMCREATOR: board.xml:3: item \"") + c.name +
                                  "\" has a point outside the 2048 x 1536 picture; it is left out");
    EXPECT_TRUE(eng::Log::instance().isTagged(log.lines()[0]));
  }

  std::string many;
  // Twenty more than the limit, each on its own line and each a usable item, so only the count can
  // drop them.
  for (size_t i = 0; i < ItemCreator::kMaxBoardItems + 20; ++i) many += good;
  eng::SceneLoadError error;
  ASSERT_TRUE(eng::loadSceneText(boardScene(many), "board.xml", engine_.newEmptyScene(9), &error)) << error.text();
  eng::LogCapture log;
  engine_.step();
  EXPECT_EQ(size_t(game::DragDrop::MaxScore), ItemCreator::kMaxBoardItems);
  EXPECT_EQ(log.count("ITEMCREATOR: board.xml:1: a board holds at most 100 items; the 20 after them are left out"), 1u);
}

// The shipped board, played by a finger.
class ShippedBoard : public kidsort_test::GameScene {
 protected:
  // The components must be registered before the scene is loaded, and the step afterwards lets the
  // scene start, so items and score exist on return. ASSERT_TRUE leaves only this helper, and it
  // needs the void return type.
  void loadBoard() {
    resetShared();
    engine = std::make_unique<eng::Engine>(test_paths::headlessConfig(11));
    game::registerGameComponents(engine->registry());
    ASSERT_TRUE(engine->loadSceneNow(5));
    step();
  }
  // Returns the first holder whose key equals the given one, or with matching false the first
  // whose key differs, which serves as a wrong target. Both holders must be in the scene and carry
  // a Slot. The result is null when neither qualifies, and the callers use it without a test.
  eng::Object* holderFor(const std::string& key, bool matching) {
    for (const char* name : {"Fridge", "Shelf"}) {
      eng::Object* h = eng::find(name);
      if ((h->getComponent<game::Slot>()->Properity == key) == matching) return h;
    }
    return nullptr;
  }
};

TEST_F(ShippedBoard, EveryItemGoesToItsHolderAndTheBoardEnds) {
  if (!picturesGenerated()) GTEST_SKIP() << "pictures are not generated in this build";
  loadBoard();
  ASSERT_EQ(game::DragDrop::MaxScore, 8);
  ASSERT_EQ(game::DragDrop::Score, 8);

  // A wrong drop: refused with its sound, the item goes home.
  eng::Object* first = item(0);
  // Taken before the drag, since the item's position changes with it.
  const eng::Vec3 home = first->position();
  const std::string key = itemOf(*first).Properity;
  drag(*first, holderFor(key, false)->position());
  ASSERT_TRUE(stepUntil([&] { return sounds.count(3) == 1; }, 120));
  ASSERT_TRUE(stepUntil([&] { return glm::distance(first->position(), home) < 0.2f; }, 300));
  EXPECT_EQ(game::DragDrop::Score, 8);
  // The loop below begins with this same item 0, so its lock has to be gone by then.
  step(70);  // the refused item's lock is lifted after 1 s

  eng::LogCapture log;
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    eng::Object* o = item(n);
    ASSERT_NE(o, nullptr);
    const int before = game::DragDrop::Score;
    drag(*o, holderFor(itemOf(*o).Properity, true)->position());
    // Waiting for the score to drop by one finishes each delivery before the next drag begins. The
    // score runs from 8 down to 0, and 0 ends the board.
    ASSERT_TRUE(stepUntil([&] { return game::DragDrop::Score == before - 1; }, 300));
  }
  // One sound per accepted item. The refused drop used sound 3 and does not count here.
  EXPECT_EQ(sounds.count(2), 8);
  ASSERT_TRUE(stepUntil([&] { return sounds.count(4) == 1; }, 60)) << "the level-complete sound";
  auto* end = eng::find("GamePlay")->getComponent<game::BoardEnd>();
  EXPECT_TRUE(end->ended());
  EXPECT_EQ(log.count("BoardEnd: board finished, scene 1 follows"), 1u);
  // The change of scene can be followed only where the asset folder has a description of scene 1.
  if (fs::exists(test_paths::assetDir() / "scenes" / "scene1.xml")) {
    EXPECT_TRUE(stepUntil([&] { return engine->scene().number() == 1; }, 200));
  }
}

}  // namespace
