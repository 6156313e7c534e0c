// The colour game's levels: every order from -1 to 25 with several seeds
// against the shipped catalogue, checked against what the level table
// promises (layout, partner records, position plan, sizes, holder pictures
// and keys, TrueSlots, log lines), and the ":RND" replay of late orders.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "level_test_support.h"

namespace {

using game::ObjectItem;
using namespace levels_test;

enum class B { SameShape, OtherShape };
enum class C { None, ThirdSame, ThirdKnown, ThirdNew, KnownNew, KnownKnown };
enum class Plan { Copies, Open, Strict, CFitsOpen, CFitsStrict };
enum class Size { None, Two, Three, All09, Three09 };
enum class Log { None, CountAB, AB, ABC, Fillers };

struct Level {
  bool nine;
  B b;
  C c;
  Plan plan;
  Size size;
  Log log;
};

// The colour game's level table, orders 1 to 21.
const Level kLevels[] = {
    {false, B::SameShape, C::None, Plan::Copies, Size::None, Log::CountAB},
    {true, B::SameShape, C::ThirdSame, Plan::Copies, Size::None, Log::ABC},
    {false, B::OtherShape, C::None, Plan::Open, Size::None, Log::AB},
    {true, B::OtherShape, C::ThirdKnown, Plan::Open, Size::None, Log::Fillers},
    {false, B::OtherShape, C::KnownNew, Plan::CFitsOpen, Size::None, Log::ABC},
    {true, B::OtherShape, C::ThirdNew, Plan::Open, Size::None, Log::Fillers},
    {false, B::SameShape, C::None, Plan::Copies, Size::Two, Log::CountAB},
    {true, B::SameShape, C::ThirdSame, Plan::Copies, Size::Two, Log::ABC},
    {false, B::OtherShape, C::None, Plan::Open, Size::Two, Log::AB},
    {true, B::OtherShape, C::ThirdKnown, Plan::Open, Size::Two, Log::Fillers},
    {true, B::OtherShape, C::ThirdNew, Plan::Open, Size::Two, Log::Fillers},
    {false, B::SameShape, C::None, Plan::Strict, Size::None, Log::AB},
    {true, B::SameShape, C::ThirdKnown, Plan::Strict, Size::All09, Log::Fillers},
    {true, B::OtherShape, C::ThirdKnown, Plan::Strict, Size::All09, Log::Fillers},
    {true, B::OtherShape, C::ThirdNew, Plan::Strict, Size::All09, Log::Fillers},
    {false, B::SameShape, C::KnownKnown, Plan::CFitsStrict, Size::All09, Log::None},
    {true, B::SameShape, C::ThirdKnown, Plan::Strict, Size::All09, Log::None},
    {false, B::OtherShape, C::KnownNew, Plan::CFitsOpen, Size::Three, Log::ABC},
    {true, B::OtherShape, C::ThirdNew, Plan::Open, Size::Three, Log::Fillers},
    {false, B::OtherShape, C::KnownNew, Plan::CFitsOpen, Size::Three09, Log::None},
    {true, B::OtherShape, C::ThirdNew, Plan::Open, Size::Three09, Log::Fillers},
};

float expectedScale(Size rule, size_t k, int v) {
  const float big = rule == Size::Three09 ? 0.9f : 1.0f;
  switch (rule) {
    case Size::None: return 1.0f;
    case Size::All09: return 0.9f;
    case Size::Two: return k == 0 ? 1.0f : k == 1 ? 0.5f : (v % 2 == 0 ? 1.0f : 0.5f);
    case Size::Three:
    case Size::Three09:
      if (k == 0) return big;
      if (k == 1) return 0.5f;
      if (k == 2) return 0.7f;
      return v % 3 == 0 ? big : v % 3 == 1 ? 0.7f : 0.5f;
  }
  return 1.0f;
}

std::string groupOfBackground(const std::string& bg) {
  if (bg == "Backgrounds/a_hangar") return "g3";
  if (bg == "Backgrounds/a_lumbo_ev") return "g4";
  return "g1/g2";
}

std::string holderPrefix(const std::string& group) {
  if (group == "g4") return "Holders/a_klube_";
  if (group == "g3") return "Holders/a_alet_";
  return "Holders/a_cuval_";
}

// Checks one built colour level of table order `order` (1..21); `log` are
// the level's own log lines.
// `cShownAt` (levels with C-if-fits) receives the position at which C shows.
// `replay`, a copy of the engine's random source taken before the build,
// checks that the group, A and every filler come from the draws in build
// order (group number, anchor, then the fillers position by position).
void checkColourLevel(World& w, int order, const std::vector<std::string>& log, int* cShownAt = nullptr,
                      eng::Random* replay = nullptr) {
  const Level& L = kLevels[order - 1];
  Catalogue cat("ShapeObjects/objects", {"g1", "g2", "g3", "g4"});
  const std::vector<Placed> items = placedItems(w, L.nine, cat);
  ASSERT_EQ(items.size(), L.nine ? 9u : 8u);
  for (const auto& p : items) ASSERT_NE(p.record, nullptr);

  const std::string group = items[0].record->group;
  const auto& list = cat.group(group);
  for (const auto& p : items) EXPECT_EQ(p.record->group, group) << "Item" << p.number;
  const std::string bg = w.background();
  if (group == "g1" || group == "g2")
    EXPECT_EQ(bg, "Backgrounds/a_orman");
  else
    EXPECT_EQ(groupOfBackground(bg), group);

  const size_t band = L.nine ? 3 : 4;
  const ObjectItem& a = *items[0].record;
  const ObjectItem& b = *items[band].record;
  if (replay) {
    EXPECT_EQ(group, "g" + std::to_string(replay->range(1, 5))) << "the group number is drawn first";
    EXPECT_EQ(a.name, replayAnchor(*replay, list).name) << "A is drawn right after the group";
  }
  const ObjectItem& expectedB = firstOrLast(list, [&](const ObjectItem& r) {
    return r.color != a.color && (L.b == B::SameShape ? r.shape == a.shape : r.shape != a.shape);
  });
  EXPECT_EQ(b.name, expectedB.name) << "B is the first record of the B rule";

  const bool hasC = L.c != C::None;
  const ObjectItem* c = nullptr;
  if (hasC) {
    c = &firstOrLast(list, [&](const ObjectItem& r) {
      const bool knownColour = r.color == a.color || r.color == b.color;
      const bool knownShape = r.shape == a.shape || r.shape == b.shape;
      switch (L.c) {
        case C::ThirdSame: return !knownColour && r.shape == a.shape && r.shape == b.shape;
        case C::ThirdKnown: return !knownColour && knownShape;
        case C::ThirdNew: return !knownColour && !knownShape;
        case C::KnownNew: return knownColour && !knownShape;
        case C::KnownKnown: return knownColour && knownShape;
        case C::None: break;
      }
      return false;
    });
    if (L.nine) {
      EXPECT_EQ(items[6].record->name, c->name) << "C is the first record of the C rule";
    }
  }

  // Position plan and sizes.
  const ObjectItem* bandRecord[3] = {&a, &b, c};
  const bool cFits = L.plan == Plan::CFitsOpen || L.plan == Plan::CFitsStrict;
  const bool strict = L.plan == Plan::Strict || L.plan == Plan::CFitsStrict;
  if (cShownAt && cFits) *cShownAt = c->color == a.color ? 1 : c->color == b.color ? 5 : 0;
  std::vector<std::string> fillerLines;
  for (size_t k = 0; k < items.size(); ++k) {
    SCOPED_TRACE("position " + std::to_string(k) + " Item" + std::to_string(items[k].number));
    const ObjectItem& shown = *items[k].record;
    const ObjectItem& own = *bandRecord[k / band];
    EXPECT_EQ(items[k].item->Properity, shown.color);
    EXPECT_EQ(shown.color, own.color) << "every item of a band has the band's colour";
    const float s = expectedScale(L.size, k, items[k].number);
    EXPECT_FLOAT_EQ(items[k].object->localScale().x, s);
    EXPECT_FLOAT_EQ(items[k].object->localScale().y, s);
    EXPECT_FLOAT_EQ(items[k].object->localScale().z, s);
    EXPECT_NEAR(angleDiff(items[k].object->localEulerAngles().z, 0), 0, 1e-3) << "colour items are never turned";
    if (k % band == 0) continue;  // the band's own record, checked above
    if (L.plan == Plan::Copies) {
      EXPECT_EQ(shown.name, own.name);
      continue;
    }
    if (cFits && ((k == 1 && c->color == a.color) || (k == 5 && c->color == b.color))) {
      EXPECT_EQ(shown.name, c->name) << "C shows where its colour fits";
      continue;
    }
    if (replay) {
      const ObjectItem* drawn = replayDraw(*replay, list, [&](const ObjectItem& r) {
        if (r.color != own.color) return false;
        if (strict) return r.shape == own.shape;
        return r.shape == a.shape || r.shape == b.shape || (hasC && r.shape == c->shape);
      });
      ASSERT_NE(drawn, nullptr);
      EXPECT_EQ(shown.name, drawn->name) << "fillers are drawn in position order";
    }
    if (strict) {
      EXPECT_EQ(shown.shape, own.shape);
    } else {
      std::set<std::string> shapes = {a.shape, b.shape};
      if (hasC) shapes.insert(c->shape);
      EXPECT_TRUE(shapes.count(shown.shape)) << shown.shape;
    }
    fillerLines.push_back(shown.name + "--" + shown.colorWeight);
  }

  // Holders: colours A, B (, C) with the group's pictures.
  std::vector<std::string> keys = {a.color, b.color};
  if (L.nine) keys.push_back(c->color);
  expectHandOver(w, L.nine, keys, "ShapeObjects/");
  eng::Object& set = L.nine ? w.nineHolders() : w.eightHolders();
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(set.child(i)->getComponent<eng::SpriteRenderer>()->spritePath(), holderPrefix(group) + keys[i]);

  std::vector<std::string> expected;
  switch (L.log) {
    case Log::CountAB: expected = {std::to_string(list.size()), a.name, b.name}; break;
    case Log::AB: expected = {a.name, b.name}; break;
    case Log::ABC: expected = {a.name, b.name, c->name}; break;
    case Log::Fillers: expected = fillerLines; break;
    case Log::None: break;
  }
  EXPECT_EQ(log, expected);
}

// Late orders replay a random table order from 7 to 21, and over many seeds
// every one of them comes up.
TEST(ColourLevelsReplay, LateOrdersCoverSevenToTwentyOne) {
  std::set<int> seen;
  for (unsigned long long seed = 1; seed <= 120; ++seed) {
    World w(seed);
    w.build(1, 25);
    const auto log = w.levelLog();
    ASSERT_FALSE(log.empty());
    seen.insert(std::stoi(log.front()));
  }
  std::set<int> all;
  for (int r = 7; r <= 21; ++r) all.insert(r);
  EXPECT_EQ(seen, all);
}

// In the eight layout with a known-colour C, C shows at position 1 when it
// has A's colour and at position 5 when it has B's; over many seeds both happen.
TEST(ColourLevelsCIfFits, CShowsWhereItsColourFits) {
  expectCShowsAtOneAndAtFive(1, {5, 16, 18, 20}, [](World& w, int order, const std::vector<std::string>& log, int* at) {
    checkColourLevel(w, order, log, at);
  });
}

// Every background of the colour game comes up.
TEST(ColourLevelsScenery, EveryBackgroundComesUp) {
  std::set<std::string> backgrounds;
  for (unsigned long long seed = 1; seed <= 40; ++seed) {
    World w(seed);
    w.build(1, 3);
    backgrounds.insert(w.background());
  }
  EXPECT_EQ(backgrounds, (std::set<std::string>{"Backgrounds/a_orman", "Backgrounds/a_hangar",
                                                "Backgrounds/a_lumbo_ev"}));
}

}  // namespace

// The colour game's row of the every-order table.
const levels_test::GameLevels& levels_test::colourLevels() {
  static const GameLevels g{
      "colour", 1, 21, 7, 21,
      [](World& w, int row, const std::vector<std::string>& log, eng::Random* replay) {
        checkColourLevel(w, row, log, nullptr, replay);
      },
      [](int row) -> size_t { return kLevels[row - 1].nine ? 9 : 8; }};
  return g;
}
