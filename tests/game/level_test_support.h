#pragma once
// Shared set-up of the level tests: an engine on the build's asset folder,
// the game scene (the shipped one, or a small stand-in with every object the
// level builders touch), the catalogue records by name, the item sequence a
// seed gives, and the level's own log lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/core/registry.h"
#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/data/prefs.h"
#include "engine/core/random.h"
#include "engine/resources/resources.h"
#include "engine/resources/scene_file.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "game/levels/game_controller.h"
#include "game/levels/parse_objects.h"
#include "game/playfield/drag_drop.h"
#include "game/playfield/item.h"
#include "game/playfield/object_animations.h"
#include "game/playfield/slot.h"
#include "game/register.h"
#include "headless_config.h"
#include "test_paths.h"

namespace levels_test {

// Orders past a level table are replayed as a drawn order: the first log
// line is that order followed by ":RND". Takes the line off `log` and returns
// the order, which must lie in [lo, hi] (0 once a failure is recorded).
inline int takeReplayedOrder(std::vector<std::string>& log, int lo, int hi) {
  if (log.empty()) {
    ADD_FAILURE() << "no \":RND\" line: the log is empty";
    return 0;
  }
  const std::string first = log.front();
  if (first.size() < 5 || first.substr(first.size() - 4) != ":RND") {
    ADD_FAILURE() << "the first line is not an order with \":RND\": " << first;
    return 0;
  }
  const int row = std::stoi(first.substr(0, first.size() - 4));
  EXPECT_GE(row, lo);
  EXPECT_LE(row, hi);
  log.erase(log.begin());
  return row;
}

using test_paths::assetDir;
using test_paths::sourceDir;

// Every object the game controller and the builders use, and nothing else.
// Holder positions differ so that each TrueSlot tells its holder apart.
inline std::string fixtureScene(const std::string& fadeWidth = "8") {
  std::string items9, items8;
  const char* nine[] = {"-8.55 -0.48 0", "-4 5.74 0",    "-0.1 3.96 0", "4.32 5.51 0", "8.57 4.6 0",
                        "-4.56 0.97 0",  "-0.52 0.17 0", "4.06 0.79 0", "8.52 -0.44 0"};
  const char* eight[] = {"-7.2 -0.48 0", "-4 5.74 0",    "-0.1 3.96 0", "4.32 5.51 0",
                         "8.57 4.6 0",   "-2.85 0.97 0", "1.19 0.17 0", "5.77 0.79 0"};
  for (int i = 0; i < 9; ++i)
    items9 += "<object name=\"Item" + std::to_string(i + 1) + "\" position=\"" + nine[i] +
              "\"><SpriteRenderer sortingOrder=\"2\"/><Item/><ObjectAnimations/></object>\n";
  for (int i = 0; i < 8; ++i)
    items8 += "<object name=\"Item" + std::to_string(i + 1) + "\" position=\"" + eight[i] +
              "\"><SpriteRenderer sortingOrder=\"2\"/><Item/><ObjectAnimations/></object>\n";
  const auto holder = [](const std::string& name, const std::string& pos) {
    return "<object name=\"" + name + "\" position=\"" + pos +
           "\"><SpriteRenderer/><Slot/><object name=\"Box\"><SpriteRenderer/></object></object>\n";
  };
  return "<scene number=\"3\">\n"
         "<object name=\"MainBG\"><SpriteRenderer sprite=\"Backgrounds/splash\" sortingOrder=\"-10\"/></object>\n"
         "<object name=\"GamePlay\">\n"
         "  <GameController nineObjects=\"NineObjects\" eightObjects=\"EightObjects\"\n"
         "      nineObjectsHolder=\"NineObjectsHolder\" eightObjectsHolder=\"EightObjectsHolder\"/>\n"
         "  <DragDrop fade=\"fade\"/>\n"
         "  <ShadowCreator MarginX=\"0.15\" MarginY=\"-0.15\"/>\n"
         "</object>\n"
         "<object name=\"NineObjects\" active=\"false\">\n" +
         items9 +
         "</object>\n"
         "<object name=\"EightObjects\" active=\"false\">\n" +
         items8 +
         "</object>\n"
         "<object name=\"NineObjectsHolder\" active=\"false\">\n" +
         holder("Holder1", "-6.5 -5 0") + holder("Holder2", "0 -5.5 0") + holder("Holder3", "6.5 -6 0") +
         "</object>\n"
         "<object name=\"EightObjectsHolder\" active=\"false\">\n" +
         holder("Holder1", "-4.5 -5.25 0") + holder("Holder2", "4.5 -5.75 0") +
         "</object>\n"
         "<object name=\"EffectScript\"><ParticleScript/></object>\n"
         "<object name=\"TutorialOrigin\" position=\"7 -11 -2\">\n"
         "  <Tutorial Path=\"ShapeObjects/\" enabled=\"false\"/>\n"
         "  <object name=\"Hand\"><SpriteRenderer sprite=\"UI/hand\" sortingOrder=\"40\"/></object>\n"
         "</object>\n"
         "<object name=\"fade\">\n"
         "  <UIRect stretch=\"true\" sizeDelta=\"" +
         fadeWidth +
         " 8\"/>\n"
         "  <Image color=\"1 1 1 0\" order=\"50\"/>\n"
         "  <Animation default=\"fade\" playOnAwake=\"false\">\n"
         "    <state name=\"fade\" length=\"1\" speed=\"1\" loop=\"false\"><key t=\"0\" alpha=\"0\"/>"
         "<key t=\"1\" alpha=\"1\"/></state>\n"
         "  </Animation>\n"
         "</object>\n"
         "</scene>\n";
}

enum class SceneSource { Fixture, Shipped };
inline const char* sourceName(SceneSource s) { return s == SceneSource::Fixture ? "stand-in scene" : "shipped scene"; }

// Seeds every level is built with, on the stand-in scene and on the shipped one.
inline constexpr std::pair<SceneSource, unsigned long long> kRuns[] = {
    {SceneSource::Fixture, 1},    {SceneSource::Fixture, 2}, {SceneSource::Fixture, 3},  {SceneSource::Fixture, 17},
    {SceneSource::Fixture, 2024}, {SceneSource::Shipped, 5}, {SceneSource::Shipped, 77},
};

// Lines the level set-up writes, without those of the engine and of the
// hint hand and the shadow creator that run at the hand-over.
inline bool foreignLine(const std::string& l) {
  for (const char* p : {"RESOURCES:", "SHADOW", "POS: ", "TUTORIAL:", "ShapeObjects/", "EFFECTS:"})
    if (l.rfind(p, 0) == 0) return true;
  return false;
}

// The item sequence that the level build of an engine seeded with `seed`
// makes (nine layout; the eight layout's is the same without the 9), for the
// seeds the level tests use. The shape game's per-item log lines show it.
inline std::vector<int> expectedSequence(unsigned long long seed, int size) {
  static const std::map<unsigned long long, std::vector<int>> kNine = {
      {1, {5, 9, 6, 7, 2, 4, 8, 3, 1}},  {2, {6, 8, 7, 2, 5, 1, 4, 9, 3}},   {3, {8, 9, 5, 1, 2, 6, 4, 3, 7}},
      {4, {2, 9, 4, 5, 7, 8, 6, 1, 3}},  {5, {3, 2, 5, 1, 4, 9, 7, 8, 6}},   {6, {7, 5, 9, 6, 8, 3, 2, 1, 4}},
      {9, {3, 8, 7, 4, 5, 9, 6, 2, 1}},  {13, {3, 4, 8, 6, 2, 1, 9, 5, 7}},  {17, {5, 4, 6, 7, 3, 9, 2, 8, 1}},
      {77, {6, 5, 1, 3, 7, 9, 2, 8, 4}}, {123, {9, 4, 2, 1, 7, 3, 8, 5, 6}}, {2024, {7, 2, 4, 6, 3, 5, 1, 9, 8}},
  };
  auto it = kNine.find(seed);
  if (it == kNine.end()) {
    ADD_FAILURE() << "no item sequence is stated for seed " << seed;
    return {};
  }
  std::vector<int> out;
  for (int v : it->second)
    if (v <= size) out.push_back(v);
  return out;
}

class World {
 public:
  World(unsigned long long seed, SceneSource source = SceneSource::Fixture, const std::string& fadeWidth = "8",
        std::filesystem::path assets = assetDir())
      : seed_(seed) {
    eng::Log::instance().setStderr(false);  // the lines are checked through captures
    game::registerGameComponents(eng::Registry::instance());
    engine_ = std::make_unique<eng::Engine>(test_paths::headlessConfig(seed, std::move(assets)));
    if (source == SceneSource::Shipped) {
      loaded_ = engine_->loadSceneNow(3);
    } else {
      eng::SceneLoadError err;
      loaded_ = eng::loadSceneText(fixtureScene(fadeWidth), "fixture_scene3.xml", engine_->scene(), &err);
      if (!loaded_) ADD_FAILURE() << err.text();
    }
  }

  ~World() { eng::Log::instance().setStderr(true); }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  bool loaded() const { return loaded_; }
  eng::Engine& engine() { return *engine_; }
  unsigned long long seed() const { return seed_; }

  eng::Object& gamePlay() { return *eng::scene().findAny("GamePlay"); }
  game::GameController& controller() { return *gamePlay().getComponent<game::GameController>(); }
  game::DragDrop* dragDrop() { return gamePlay().getComponent<game::DragDrop>(); }
  eng::Object& nineObjects() { return *controller().nineObjects; }
  eng::Object& eightObjects() { return *controller().eightObjects; }
  eng::Object& nineHolders() { return *controller().nineObjectsHolder; }
  eng::Object& eightHolders() { return *controller().eightObjectsHolder; }
  std::string background() { return eng::scene().findAny("MainBG")->getComponent<eng::SpriteRenderer>()->spritePath(); }

  // Builds one level the way the controller does and keeps its log lines.
  void build(int type, int order) {
    eng::LogCapture capture;
    controller().type = type;
    controller().createGame(type, order);
    lines_ = capture.lines();
  }
  // The level set-up's own lines of the last build.
  std::vector<std::string> levelLog() const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
      if (!foreignLine(l)) out.push_back(l);
    return out;
  }
  const std::vector<std::string>& allLog() const { return lines_; }

 private:
  unsigned long long seed_;
  std::unique_ptr<eng::Engine> engine_;
  bool loaded_ = false;
  std::vector<std::string> lines_;
};

// Records of every group of a shipped catalogue, by group and by picture name.
class Catalogue {
 public:
  Catalogue(const std::string& resource, std::initializer_list<const char*> groups) {
    std::optional<std::string> text = eng::Engine::get().resources().text(resource);
    if (!text) {
      ADD_FAILURE() << "no catalogue " << resource;
      return;
    }
    for (const char* g : groups) {
      byGroup_[g] = game::ParseObjects::parseText(*text, resource, g);
      for (const auto& r : byGroup_[g]) byName_[r.name] = r;
    }
  }
  const std::vector<game::ObjectItem>& group(const std::string& g) const { return byGroup_.at(g); }
  const game::ObjectItem* find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
  }
  // Index of a record in its group list.
  size_t indexOf(const game::ObjectItem& r) const {
    const auto& list = byGroup_.at(r.group);
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].name == r.name) return i;
    return list.size();
  }

 private:
  std::map<std::string, std::vector<game::ObjectItem>> byGroup_;
  std::map<std::string, game::ObjectItem> byName_;
};

// Signed difference of two angles in degrees, in (-180, 180].
inline float angleDiff(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// One placed item as the tests see it.
struct Placed {
  int number = 0;
  eng::Object* object = nullptr;
  game::Item* item = nullptr;
  const game::ObjectItem* record = nullptr;
};

// The items of the active layout in item-sequence order, with their records.
inline std::vector<Placed> placedItems(World& w, bool nine, const Catalogue& cat) {
  std::vector<Placed> out;
  eng::Object& layout = nine ? w.nineObjects() : w.eightObjects();
  for (int v : expectedSequence(w.seed(), nine ? 9 : 8)) {
    Placed p;
    p.number = v;
    p.object = layout.findChild("Item" + std::to_string(v));
    if (!p.object) {
      ADD_FAILURE() << "no Item" << v;
      continue;
    }
    p.item = p.object->getComponent<game::Item>();
    p.record = cat.find(p.item->imageName);
    if (!p.record) ADD_FAILURE() << "Item" << v << " shows \"" << p.item->imageName << "\", not a catalogue picture";
    out.push_back(p);
  }
  return out;
}

// What every built level promises whatever its game type: the right layout
// and holder set are active, each item has one fresh collider, its picture,
// its swing, and the TrueSlot of the holder with its key; the score is set
// and the fade is rewound.
inline void expectHandOver(World& w, bool nine, const std::vector<std::string>& keys, const std::string& folder) {
  EXPECT_EQ(w.nineObjects().activeSelf(), nine);
  EXPECT_EQ(w.eightObjects().activeSelf(), !nine);
  EXPECT_EQ(w.nineHolders().activeSelf(), nine);
  EXPECT_EQ(w.eightHolders().activeSelf(), !nine);
  eng::Object& set = nine ? w.nineHolders() : w.eightHolders();
  ASSERT_EQ(keys.size(), nine ? 3u : 2u);
  for (size_t i = 0; i < keys.size(); ++i) {
    eng::Object& h = *set.child(i);
    EXPECT_EQ(h.getComponent<game::Slot>()->Properity, keys[i]) << "holder " << i;
    auto colliders = h.getComponents<eng::BoxCollider2D>();
    ASSERT_EQ(colliders.size(), 1u) << "holder " << i;
    EXPECT_TRUE(colliders[0]->isTrigger);
  }
  eng::Object& layout = nine ? w.nineObjects() : w.eightObjects();
  const int count = nine ? 9 : 8;
  for (int j = 1; j <= count; ++j) {
    SCOPED_TRACE("Item" + std::to_string(j));
    eng::Object* o = layout.findChild("Item" + std::to_string(j));
    ASSERT_NE(o, nullptr);
    auto* it = o->getComponent<game::Item>();
    EXPECT_FALSE(it->imageName.empty());
    EXPECT_EQ(o->getComponent<eng::SpriteRenderer>()->spritePath(), folder + it->imageName);
    EXPECT_EQ(o->getComponents<eng::BoxCollider2D>().size(), 1u);
    size_t k = 0;
    while (k < keys.size() && keys[k] != it->Properity) ++k;
    ASSERT_LT(k, keys.size()) << "key " << it->Properity << " has no holder";
    const eng::Vec3 slot = set.child(k)->position();
    EXPECT_FLOAT_EQ(it->TrueSlot.x, slot.x);
    EXPECT_FLOAT_EQ(it->TrueSlot.y, slot.y);
    auto* anim = o->getComponent<game::ObjectAnimations>();
    EXPECT_TRUE(anim->enabled());
    EXPECT_TRUE(anim->objectSwing);
  }
  EXPECT_EQ(game::DragDrop::Score, count);
  EXPECT_EQ(game::DragDrop::MaxScore, count);
  if (auto* dd = w.dragDrop()) {
    EXPECT_FALSE(dd->FinishFlag);
    EXPECT_FALSE(dd->LastObjFlag);
  }
  auto* fade = eng::scene().findAny("fade")->getComponent<eng::Animation>();
  EXPECT_EQ(fade->playingState(), "fade");
  EXPECT_FLOAT_EQ(fade->state("fade")->speed, -1.0f);
}

// Nothing of a level was built: the layouts and holder sets stay inactive.
inline void expectNothingBuilt(World& w, const std::string& backgroundBefore) {
  EXPECT_FALSE(w.nineObjects().activeSelf());
  EXPECT_FALSE(w.eightObjects().activeSelf());
  EXPECT_FALSE(w.nineHolders().activeSelf());
  EXPECT_FALSE(w.eightHolders().activeSelf());
  EXPECT_EQ(w.background(), backgroundBefore);
  EXPECT_TRUE(w.levelLog().empty()) << w.levelLog().front();
}

// One level as a table of cases states it: the order asked for, the seed,
// the row built (the order itself, or the one a late order replays), and
// what the built level must show. Each position of the item sequence names
// the item number there, its key ("" where a draw decides it: the key of the
// picture shown), scale, turn in degrees (kPairedTurn: one of the level's
// pair) and the picture it shows, or the pictures its filler draw may give.
inline constexpr float kPairedTurn = -1;
struct Spot {
  int number;
  std::string key;
  float scale;
  float turn;
  bool filler;
  std::vector<std::string> pictures;
};
struct LevelCase {
  int order;
  unsigned long long seed;
  int row;
  std::vector<std::string> backgrounds;    // the background, or those it is drawn from
  std::vector<std::string> holderKeys;     // empty: the keys of the pictures at the bands' starts
  std::vector<std::string> holderSprites;  // empty: "Holders/a_kutu_" + key, as holderKeys
  std::vector<float> holderScales;         // empty: not stated
  std::vector<Spot> spots;
  std::vector<std::string> log;  // the level's lines; one "name--weight" line per filler follows when fillerLog
  bool fillerLog;
};

inline std::string caseName(const LevelCase& c) {
  return "order " + std::to_string(c.order) + " seed " + std::to_string(c.seed) + " (row " + std::to_string(c.row) +
         ")";
}

// Builds `c` on the stand-in scene and compares the level with it: the
// background, every position's item, key, scale, turn and picture, the
// holders' keys, pictures and scales, the hand-over and the log lines.
// `folder` is the game's picture folder; `boxPicture`: the holder's picture
// shows on its first child while its own renderer is off; `more` checks what
// only one game promises.
inline void expectLevelCase(int game, const LevelCase& c, const char* catalogue,
                            std::initializer_list<const char*> groups, const std::string& folder, bool boxPicture,
                            void (*more)(World& w, const LevelCase& c) = nullptr) {
  SCOPED_TRACE(caseName(c));
  World w(c.seed);
  ASSERT_TRUE(w.loaded());
  w.build(game, c.order);
  Catalogue cat(catalogue, groups);
  const bool nine = c.spots.size() == 9;
  ASSERT_TRUE(nine || c.spots.size() == 8u);
  EXPECT_NE(std::find(c.backgrounds.begin(), c.backgrounds.end(), w.background()), c.backgrounds.end())
      << w.background();
  eng::Object& layout = nine ? w.nineObjects() : w.eightObjects();
  std::vector<std::string> shownKeys, fillerLines;
  for (size_t k = 0; k < c.spots.size(); ++k) {
    const Spot& s = c.spots[k];
    SCOPED_TRACE("position " + std::to_string(k) + " Item" + std::to_string(s.number));
    eng::Object* o = layout.findChild("Item" + std::to_string(s.number));
    ASSERT_NE(o, nullptr);
    auto* item = o->getComponent<game::Item>();
    EXPECT_NE(std::find(s.pictures.begin(), s.pictures.end(), item->imageName), s.pictures.end()) << item->imageName;
    const game::ObjectItem* record = cat.find(item->imageName);
    ASSERT_NE(record, nullptr) << item->imageName;
    EXPECT_EQ(item->Properity, s.key.empty() ? record->shape : s.key);
    shownKeys.push_back(item->Properity);
    EXPECT_EQ(o->localScale(), eng::Vec3(s.scale, s.scale, s.scale));
    if (s.turn != kPairedTurn) {
      EXPECT_NEAR(angleDiff(o->localEulerAngles().z, s.turn), 0, 1e-3);
    }
    if (s.filler) fillerLines.push_back(record->name + "--" + record->colorWeight);
  }
  std::vector<std::string> keys = c.holderKeys;
  std::vector<std::string> sprites = c.holderSprites;
  if (keys.empty()) {
    const size_t band = nine ? 3 : 4;
    for (size_t k = 0; k < c.spots.size(); k += band) keys.push_back(shownKeys[k]);
  }
  if (sprites.empty())
    for (const auto& k : keys) sprites.push_back("Holders/a_kutu_" + k);
  expectHandOver(w, nine, keys, folder);
  eng::Object& set = nine ? w.nineHolders() : w.eightHolders();
  ASSERT_EQ(sprites.size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE("holder " + std::to_string(i));
    eng::Object& h = *set.child(i);
    auto* own = h.getComponent<eng::SpriteRenderer>();
    EXPECT_EQ(own->spritePath(), sprites[i]);
    if (boxPicture) {
      EXPECT_FALSE(own->enabled());
      EXPECT_EQ(h.child(0)->getComponent<eng::SpriteRenderer>()->spritePath(), sprites[i]);
    }
    if (!c.holderScales.empty()) {
      const float s = c.holderScales[i];
      EXPECT_EQ(h.localScale(), eng::Vec3(s, s, s));
    }
  }
  std::vector<std::string> expected = c.log;
  if (c.fillerLog) expected.insert(expected.end(), fillerLines.begin(), fillerLines.end());
  EXPECT_EQ(w.levelLog(), expected);
  EXPECT_EQ(w.controller().myItemValues.size(), c.spots.size());
  if (more) more(w, c);
}

// One game's part of the every-order test (test_every_order.cpp): orders 1
// to `tableRows` build their table row; orders past it replay a drawn row
// from `replayLo` to `replayHi` (no replay when 0: the game has an endless
// row, which `check` knows). `check` checks what the row promises whatever
// the draws give; `itemCount` gives its number of items.
struct GameLevels {
  const char* name;
  int game;
  int tableRows;
  int replayLo, replayHi;
  void (*check)(World& w, int row, const std::vector<std::string>& log);
  size_t (*itemCount)(int row);
};
// Defined beside each game's level table.
const GameLevels& colourLevels();
const GameLevels& sizeLevels();
const GameLevels& shapeLevels();

}  // namespace levels_test
