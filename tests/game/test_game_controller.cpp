// GameController: the start sequence (game type and level order from the
// preference store), the play-field reset between levels, and builds that
// fail (damaged or sparse catalogues, missing scene objects) without taking
// the game down.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/audio/audio.h"
#include "game/playfield/particle_script.h"
#include "game/playfield/tutorial.h"
#include "game/common/audio_controller.h"
#include "level_test_support.h"

namespace {

using namespace levels_test;

// An asset folder made for one test from file texts; removed afterwards.
class TempAssets {
 public:
  // Keys are paths relative to the new folder and values are whole file contents, so
  // "ShapeObjects/objects.xml" becomes a file one level down. What the map leaves out does not
  // exist for a World using this folder.
  explicit TempAssets(const std::map<std::string, std::string>& files) {
    // Shared by all instances in the process. Together with the process id it gives each folder
    // its own name, so two instances, or two test processes running side by side, never write into
    // each other's files.
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("kidsort_levels_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(dir_);
    for (const auto& [rel, text] : files) {
      // An output stream does not create folders, so the parent must exist before the file is
      // opened.
      std::filesystem::create_directories((dir_ / rel).parent_path());
      // Binary mode keeps the text byte for byte. The unnamed stream closes at the end of this
      // statement, so the file is complete before anything reads it.
      std::ofstream(dir_ / rel, std::ios::binary) << text;
    }
  }
  ~TempAssets() {
    // The overload taking an error code reports failure without throwing; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// A file that cannot be opened gives an empty string rather than an error.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Plain substring match, with results in log order. Callers check the size of the result to prove
// that a message was written exactly once.
std::vector<std::string> lineWith(const std::vector<std::string>& lines, const std::string& part) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) out.push_back(l);
  return out;
}

// The store holds level orders from 1 upwards: anything else (0, below 0,
// a text) is taken as missing, with one line: level 1, and 1 is stored.
TEST(GameControllerStart, ReadsTypeAndOrderFromThePreferenceStore) {
  struct Case {
    const char* name;
    std::optional<int> type;   // "game_type", none = missing
    std::optional<int> order;  // "game_order_" + type, none = missing
    int expectedType;
    int expectedOrder;
    std::optional<bool> nine;         // layout built, none = nothing built
    const char* orderText = nullptr;  // stored as a text instead
    bool damaged = false;             // one line says the order is no level
  };
  const Case cases[] = {
      {"first colour play", 1, std::nullopt, 1, 1, false},
      {"size game at 4", 2, 4, 2, 4, true},
      {"shape game at 3", 3, 3, 3, 3, true},
      {"shape game at 19", 3, 19, 3, 19, true},
      {"stored order 0", 1, 0, 1, 1, false, nullptr, true},
      {"stored order below 0", 3, -3, 3, 1, false, nullptr, true},
      {"stored order a text", 2, std::nullopt, 2, 1, false, "4", true},
      {"stored order a word", 1, std::nullopt, 1, 1, false, "abc", true},
      {"no game type", std::nullopt, std::nullopt, 0, 1, std::nullopt},
      {"unknown game type", 7, 2, 7, 2, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w(31);
    auto& prefs = w.engine().prefs();
    if (c.type) prefs.setInt("game_type", *c.type);
    const std::string key = "game_order_" + std::to_string(c.expectedType);
    if (c.order) prefs.setInt(key, *c.order);
    if (c.orderText) prefs.setString(key, c.orderText);
    eng::LogCapture log;
    w.engine().step();
    EXPECT_EQ(w.controller().type, c.expectedType);
    EXPECT_EQ(w.controller().gameOrder, c.expectedOrder);
    EXPECT_TRUE(prefs.hasKey(key));
    EXPECT_EQ(prefs.getInt(key), c.expectedOrder) << "the order is stored (1 on a first play) and never changed";
    EXPECT_EQ(lineWith(log.lines(), "holds no level").size(), c.damaged ? 1u : 0u);
    if (c.nine) {
      EXPECT_EQ(w.nineObjects().activeSelf(), *c.nine);
      EXPECT_EQ(w.eightObjects().activeSelf(), !*c.nine);
      EXPECT_EQ(w.controller().xmlPath, c.expectedType == 3 ? "ShapeObjects/shapeObjects" : "ShapeObjects/objects");
    } else {
      EXPECT_FALSE(w.nineObjects().activeSelf());
      EXPECT_FALSE(w.eightObjects().activeSelf());
      EXPECT_FALSE(w.nineHolders().activeSelf());
      EXPECT_FALSE(w.eightHolders().activeSelf());
    }
  }
}

TEST(GameControllerStart, StopsTheMusic) {
  World w(3);
  eng::Object* holder = eng::scene().createObject("AudioController");
  eng::Object* music = eng::scene().createObject("Music", holder);
  auto* source = music->addComponent<eng::AudioSource>();
  source->clip = eng::Engine::get().resources().audioClip("Audio/music_0");
  // A looping clip cannot run out by itself, so silence after the step means that something
  // stopped it.
  source->loop = true;
  auto* ac = holder->addComponent<game::AudioController>();
  ac->musicSource = eng::refTo(source);
  // Playing has to begin before the first step, as that is when the start sequence stops the
  // music.
  source->play();
  w.engine().prefs().setInt("game_type", 1);
  w.engine().step();
  EXPECT_FALSE(source->isPlaying());
}

// The controller's position tables, by child index.
const float kEight[8][2] = {{-7.2f, -0.48f}, {-4.0f, 5.74f},  {-0.1f, 3.96f}, {4.32f, 5.51f},
                            {8.57f, 4.6f},   {-2.85f, 0.97f}, {1.19f, 0.17f}, {5.77f, 0.79f}};
const float kNine[9][2] = {{-8.55f, -0.48f}, {-4.0f, 5.74f},  {-0.1f, 3.96f}, {4.32f, 5.51f}, {8.57f, 4.6f},
                           {-4.56f, 0.97f},  {-0.52f, 0.17f}, {4.06f, 0.79f}, {8.52f, -0.44f}};

// Plays havoc with a built level the way a played level leaves it.
void messUp(World& w) {
  // Both layouts are disturbed, though just one was built, because the reset has to restore both
  // whichever was played.
  for (eng::Object* layout : {&w.nineObjects(), &w.eightObjects()}) {
    for (size_t i = 0; i < layout->childCount(); ++i) {
      eng::Object* o = layout->child(i);
      o->setLocalPosition({1.5f, -2.5f, 0});
      o->setLocalEulerAngles({0, 0, 42});
      // Child 0 becomes "Moved" and child 1 "_Item2". No name is left in its proper form, so the
      // reset has to set every one again.
      o->setName(i % 2 ? "_Item" + std::to_string(i + 1) : "Moved");
      auto* r = o->getComponent<eng::SpriteRenderer>();
      r->setEnabled(false);
      // The sorting order an item has while it is dragged.
      r->sortingOrder = 20;
      auto* it = o->getComponent<game::Item>();
      it->Position = 3;
      it->TouchFlag = true;
      // Gives a collider to items without one and avoids a second on those the build already
      // equipped, so the reset has one to remove in both layouts.
      if (!o->getComponent<eng::BoxCollider2D>()) o->addComponent<eng::BoxCollider2D>();
    }
  }
  // One more than the reset removes, so that the end of its range shows: 0 to 7 go and 8 stays.
  for (int i = 0; i < 9; ++i) eng::scene().createObject("Particle" + std::to_string(i));
  eng::scene().createObject("ToyEffect");
  eng::Object& origin = *eng::scene().findAny("TutorialOrigin");
  for (int i = 0; i < 3; ++i) eng::scene().createObject("CloneItem" + std::to_string(i), &origin);
  origin.getComponent<game::Tutorial>()->setEnabled(true);
  // Any value but 0 would do; it lets the later check for 0 prove that the reset wrote it.
  eng::scene().findAny("EffectScript")->getComponent<game::ParticleScript>()->i = 6;
}

TEST(GameControllerReset, PutsThePlayFieldBack) {
  World w(8);
  w.engine().prefs().setInt("game_type", 1);
  w.engine().prefs().setInt("game_order_1", 4);
  w.engine().step();
  // Without a level built first, the later checks that the layouts are inactive would prove
  // nothing.
  ASSERT_TRUE(w.nineObjects().activeSelf());
  messUp(w);
  // Order 0 builds nothing, so the reset's own work is what remains.
  w.engine().prefs().setInt("game_order_1", 0);
  // Opened after the start sequence, so the first captured line comes from the reset itself.
  eng::LogCapture capture;
  w.controller().setUpGameForNewLevel();
  EXPECT_EQ(w.levelLog().size(), 0u);
  EXPECT_EQ(capture.lines().at(0), "0") << "the order read is logged";
  EXPECT_EQ(w.controller().gameOrder, 0);
  // The list is filled again even when the order builds no level.
  EXPECT_EQ(w.controller().myItemValues, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

  for (bool nine : {false, true}) {
    eng::Object& layout = nine ? w.nineObjects() : w.eightObjects();
    EXPECT_FALSE(layout.activeSelf());
    // Must stop the test on a mismatch, since the loop below uses the child index to read tables
    // of exactly 8 and 9 rows.
    ASSERT_EQ(layout.childCount(), nine ? 9u : 8u);
    for (size_t i = 0; i < layout.childCount(); ++i) {
      SCOPED_TRACE(std::string(nine ? "nine" : "eight") + " child " + std::to_string(i));
      eng::Object& o = *layout.child(i);
      const float* p = nine ? kNine[i] : kEight[i];
      EXPECT_EQ(o.localPosition(), eng::Vec3(p[0], p[1], 0));
      EXPECT_EQ(o.localRotation(), eng::identityQuat());
      // Names follow the child index plus one, so child 0 is "Item1". Lookups by name, such as the
      // one in the last test here, depend on this.
      EXPECT_EQ(o.name(), "Item" + std::to_string(i + 1));
      auto* r = o.getComponent<eng::SpriteRenderer>();
      EXPECT_TRUE(r->enabled());
      EXPECT_EQ(r->sortingOrder, 2);
      EXPECT_EQ(o.getComponent<game::Item>()->Position, 1);
      EXPECT_FALSE(o.getComponent<game::Item>()->TouchFlag);
      // No frame has run since the reset, so the collider has to be gone by the time the call
      // returns, not at the next step.
      EXPECT_EQ(o.getComponent<eng::BoxCollider2D>(), nullptr);
    }
  }
  EXPECT_FALSE(w.nineHolders().activeSelf());
  EXPECT_FALSE(w.eightHolders().activeSelf());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(eng::scene().findAny("Particle" + std::to_string(i)), nullptr) << i;
  EXPECT_NE(eng::scene().findAny("Particle8"), nullptr) << "only sparks 0 to 7 are removed";
  EXPECT_EQ(eng::scene().findAny("ToyEffect"), nullptr);
  EXPECT_EQ(eng::scene().findAny("EffectScript")->getComponent<game::ParticleScript>()->i, 0);
  eng::Object& origin = *eng::scene().findAny("TutorialOrigin");
  // The origin held the hand and three clones; just the hand may remain.
  ASSERT_EQ(origin.childCount(), 1u);
  EXPECT_EQ(origin.child(0)->name(), "Hand");
  EXPECT_FALSE(origin.getComponent<game::Tutorial>()->enabled());
}

// The reset builds the level whose order is stored, in place, level after level.
TEST(GameControllerReset, BuildsTheStoredNextLevel) {
  World w(12);
  w.engine().prefs().setInt("game_type", 2);
  // No order is stored yet, so this first play starts at 1, which uses the eight-item layout.
  w.engine().step();
  ASSERT_TRUE(w.eightObjects().activeSelf());
  // The layout changes at each step: nine items for 2, eight for 3, nine for 4. Every reset thus
  // has to switch one layout off and the other on.
  for (int order : {2, 3, 4}) {
    SCOPED_TRACE(order);
    w.engine().prefs().setInt("game_order_2", order);
    eng::LogCapture capture;
    w.controller().setUpGameForNewLevel();
    EXPECT_EQ(capture.lines().at(0), std::to_string(order));
    EXPECT_EQ(w.controller().gameOrder, order);
    // Holds for these orders of the size game, not in general: the shape game uses nine items at
    // orders 3 and 19.
    const bool nine = order % 2 == 0;
    EXPECT_EQ(w.nineObjects().activeSelf(), nine);
    EXPECT_EQ(w.eightObjects().activeSelf(), !nine);
    // The score starts at the number of items in the level and counts down as they are placed.
    EXPECT_EQ(game::DragDrop::Score, nine ? 9 : 8);
    eng::Object& layout = nine ? w.nineObjects() : w.eightObjects();
    for (size_t i = 0; i < layout.childCount(); ++i)
      EXPECT_EQ(layout.child(i)->getComponents<eng::BoxCollider2D>().size(), 1u) << "one fresh collider per item";
    w.engine().step();
  }
}

// The damaged variants below are cut from this text. They rely on its having "<id>" and
// "<pattern>" tags; without them the string edits would throw.
std::string validObjects() { return readFile(assetDir() / "ShapeObjects" / "objects.xml"); }

// A level that cannot be built writes one line naming the catalogue and the
// reason, and the game goes on.
TEST(GameControllerFailures, BrokenCataloguesAreReportedInOneLine) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    int type;
    const char* reason;  // part of the line
  };
  const std::string good = validObjects();
  std::string missingChild = good;
  const size_t open = missingChild.rfind("<pattern>");
  const size_t close = missingChild.find("</pattern>", open);
  missingChild.replace(open, close + 10 - open, "<patern>duz</patern>");
  std::string badId = good;
  badId.replace(badId.rfind("<id>"), 4, "<id>x");
  const std::string onlyOtherGroup =
      "<Objects><Item><id>1</id><name>a</name><group>g9</group><shape>s</shape><cweight>w</cweight>"
      "<color>mavi</color><pattern>duz</pattern><version>v1</version></Item></Objects>";
  const Case cases[] = {
      {"no catalogue", {{"ShapeObjects/other.xml", good}}, 1, "ShapeObjects/objects: no text resource"},
      {"malformed",
       {{"ShapeObjects/objects.xml", good.substr(0, good.size() / 2)}},
       2,
       "ShapeObjects/objects: malformed XML"},
      {"missing child", {{"ShapeObjects/objects.xml", missingChild}}, 1, "has no \"pattern\" child"},
      {"bad id", {{"ShapeObjects/objects.xml", badId}}, 2, "has a bad id"},
      {"empty group", {{"ShapeObjects/objects.xml", onlyOtherGroup}}, 1, "has no records"},
      {"empty group, size game", {{"ShapeObjects/objects.xml", onlyOtherGroup}}, 2, "has no records"},
      {"empty group, shape game",
       {{"ShapeObjects/shapeObjects.xml", onlyOtherGroup}},
       3,
       "ShapeObjects/shapeObjects: group \"g6\" has no records"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempAssets assets(c.files);
    World w(4, SceneSource::Fixture, "8", assets.dir());
    w.build(c.type, 4);
    const auto errors = lineWith(w.allLog(), "LEVEL: ");
    ASSERT_EQ(errors.size(), 1u);
    const std::string prefix = "LEVEL: cannot build level 4 of game " + std::to_string(c.type) + ": ";
    EXPECT_EQ(errors[0].rfind(prefix, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_FALSE(w.nineHolders().activeSelf()) << "the build stops at the error";
    EXPECT_FALSE(w.eightHolders().activeSelf());
    EXPECT_FALSE(w.nineObjects().activeSelf());
    for (int i = 0; i < 5; ++i) w.engine().step();  // and the game keeps running
  }
}

// The game keeps the catalogues it has read, but never a damaged one: every
// level asked of it fails with its one line while the game's other catalogue
// still builds, and once the file is mended the next level is built from it.
TEST(GameControllerFailures, DamagedCatalogueFailsEveryLevelUntilMended) {
  const std::string good = validObjects();
  std::string badId = good;
  badId.replace(badId.rfind("<id>"), 4, "<id>x");
  TempAssets assets({{"ShapeObjects/objects.xml", badId},
                     {"ShapeObjects/shapeObjects.xml", readFile(assetDir() / "ShapeObjects" / "shapeObjects.xml")}});
  World w(4, SceneSource::Fixture, "8", assets.dir());
  // Builds one level and expects either success without an error line or failure with exactly one.
  // Repeated failures still count one each, so the log looked at has to cover the latest build
  // alone.
  const auto expectBuilt = [&](int type, int order, bool built) {
    SCOPED_TRACE("game " + std::to_string(type) + " level " + std::to_string(order));
    // Building directly skips the reset, and a build leaves this list at its own level's item
    // count. Without the refill, the next level would start from what the last one left.
    w.controller().myItemValues = {1, 2, 3, 4, 5, 6, 7, 8, 9};  // as the reset leaves it
    w.build(type, order);
    EXPECT_EQ(w.controller().levelBuilt(), built);
    const auto errors = lineWith(w.allLog(), "LEVEL: cannot build level");
    // The message tests for an empty list first, because a failure that logged nothing would
    // otherwise read an element that is not there.
    ASSERT_EQ(errors.size(), built ? 0u : 1u) << (errors.empty() ? "" : errors[0]);
    if (!built) {
      EXPECT_NE(errors[0].find("has a bad id"), std::string::npos) << errors[0];
    }
    w.engine().step();
  };
  // Several orders in a row show that the first failure leaves nothing behind that a later level
  // could be built from.
  for (int order : {4, 5, 6}) expectBuilt(1, order, false);
  expectBuilt(2, 4, false);
  expectBuilt(3, 5, true);
  // Overwrites the file while the same World goes on running, so the next build can succeed only
  // by reading the catalogue again.
  std::ofstream(assets.dir() / "ShapeObjects" / "objects.xml", std::ios::binary) << good;
  expectBuilt(1, 4, true);
  // The size game failed on the same file above, so it has to recover along with the colour game.
  expectBuilt(2, 4, true);
}

TEST(GameControllerFailures, MissingSceneObjectsStopTheBuild) {
  struct Case {
    const char* path;  // object taken out of the scene
    int type, order;
  };
  // Each path names something its own level uses: a missing item of the eight-item layout matters
  // at order 1, a missing holder of the nine-item one at order 2 of the size game.
  const Case cases[] = {
      {"MainBG", 1, 1},
      {"MainBG", 3, 5},
      {"EightObjects/Item3", 1, 1},
      {"EightObjects/Item8", 3, 1},
      {"NineObjectsHolder/Holder2", 2, 2},
      {"EightObjectsHolder/Holder1/Box", 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " game " + std::to_string(c.type) + " order " + std::to_string(c.order));
    World w(6);
    eng::Object* o = eng::scene().findPath(c.path);
    ASSERT_NE(o, nullptr);
    eng::destroy(o);
    w.build(c.type, c.order);
    const auto errors = lineWith(w.allLog(), "LEVEL: cannot build level");
    ASSERT_EQ(errors.size(), 1u);
    // The whole report has to fit one log line, so the reason may not bring in a line break.
    EXPECT_EQ(errors[0].find('\n'), std::string::npos);
    w.engine().step();
  }
}

// A catalogue in which no partner test ever passes: every search ends on the
// last record, and the level is still built.
TEST(GameControllerSparseCatalogue, PartnerSearchesEndOnTheLastRecord) {
  TempAssets assets({{"ShapeObjects/objects.xml", readFile(sourceDir() / "tests/game/fixtures/sparse_objects.xml")}});
  // The first record is drawn at random, so several seeds give a chance of meeting both outcomes:
  // A being the last record of its group, or another one.
  for (unsigned long long seed : {1ull, 2ull, 3ull, 4ull}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    World w(seed, SceneSource::Fixture, "8", assets.dir());
    Catalogue cat("ShapeObjects/objects", {"g1", "g2", "g3", "g4"});
    w.build(1, 1);  // B: another colour of A's shape, which no group has
    const auto items = placedItems(w, false, cat);
    ASSERT_EQ(items.size(), 8u);
    // The group is drawn too, so it is taken from the first placed item instead of being assumed.
    const auto& list = cat.group(items[0].record->group);
    // The first item carries A's record and the fifth carries B's, which the failed search leaves
    // at the end of the group's list.
    EXPECT_EQ(items[4].record->name, list.back().name);
    EXPECT_EQ(w.eightHolders().child(1)->getComponent<game::Slot>()->Properity, list.back().color);
    EXPECT_EQ(game::DragDrop::Score, 8);
    // When A is the last record too, both holders carry one colour and every
    // item goes to the first of them.
    if (items[0].record->name == list.back().name) {
      const eng::Vec3 first = w.eightHolders().child(0)->position();
      for (const auto& p : items) EXPECT_EQ(p.item->TrueSlot, first);
    }
  }
}

// Draws that the catalogue cannot satisfy stop after their bound and the
// level is still built in full.
TEST(GameControllerSparseCatalogue, EndlessDrawsAreBounded) {
  TempAssets assets(
      {{"ShapeObjects/shapeObjects.xml", readFile(sourceDir() / "tests/game/fixtures/sparse_shape_objects.xml")}});
  for (int order : {14, 19, 30}) {
    SCOPED_TRACE("order " + std::to_string(order));
    World w(5, SceneSource::Fixture, "8", assets.dir());
    w.build(3, order);
    // Giving up on a draw is a fallback, not a failed build, so it must not appear as an error.
    EXPECT_TRUE(lineWith(w.allLog(), "LEVEL: cannot").empty());
    // True when at least one of the two fallback messages was written; which one depends on the
    // draw that ran out.
    EXPECT_FALSE(lineWith(w.allLog(), "draws; ").empty() && lineWith(w.allLog(), "no record fits").empty())
        << "the fallback is logged";
    EXPECT_EQ(game::DragDrop::Score, 9);
    // Every item still has a box of its shape, so the level can be finished.
    std::set<std::string> keys;
    for (size_t i = 0; i < 3; ++i) keys.insert(w.nineHolders().child(i)->getComponent<game::Slot>()->Properity);
    for (int j = 1; j <= 9; ++j) {
      // Looked up by name, so the count runs from 1 to 9 rather than by child index.
      auto* it = w.nineObjects().findChild("Item" + std::to_string(j))->getComponent<game::Item>();
      EXPECT_FALSE(it->imageName.empty());
      EXPECT_TRUE(keys.count(it->Properity)) << "Item" << j << " " << it->Properity;
    }
  }
}

}  // namespace
