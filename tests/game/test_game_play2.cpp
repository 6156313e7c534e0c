// The size game's levels: every order from -1 to 25 with several seeds
// against the shipped catalogue, checked against the level table (first
// pick, partner tests, sections and filler tests, band keys and scales, the
// touch area of small items, the holders' shared picture and scales, log
// lines), and the ":RND" replay of orders from 19 on.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "level_test_support.h"

namespace {

using game::ObjectItem;
using namespace levels_test;

// How A is chosen. Last takes the final record of the group's list and needs no draw, while Anchor
// goes through the random source, so a replay has to repeat that draw before it reaches the
// fillers.
enum class First { Last, Anchor };
enum class B { None, OtherColourSameShape, SameColourOtherShape, OtherColourOtherShape };
// Tests for C against the colours and shapes of A and B together: T1 wants both known, T2 a new
// colour with a known shape, T3 a known colour with a new shape, T4 both new. T1 does not exclude
// A or B, so C may be the same record as one of them.
enum class C { None, T1, T2, T3, T4 };
// How the positions split into sections: One shows A everywhere, Two starts sections at 0 and 4,
// Three at 0, 3 and 6. In the eight layout the last section of Three holds just positions 6 and 7.
enum class Plan { One, Two, Three };
// Which records may stand between the picks. F2 and F3 depend on the pick of the current section;
// F1, F4 and F5 accept the same records at every position of a level.
enum class F { None, F1, F2, F3, F4, F5 };
enum class Log { CountA, A, CountAB, Fillers, IndexesFillers };

// The layout is not stored in the row but follows from the parity of the order. Rows 7 and 8 are
// therefore identical and still describe different levels, one with eight items and one with nine.
struct Level {
  First a;
  B b;
  C c;
  Plan plan;
  F filler;
  Log log;
};

// The size game's level table, orders 1 to 18 (odd: eight layout).
const Level kLevels[] = {
    {First::Last, B::None, C::None, Plan::One, F::None, Log::CountA},
    {First::Last, B::None, C::None, Plan::One, F::None, Log::A},
    {First::Last, B::OtherColourSameShape, C::None, Plan::Two, F::F1, Log::CountAB},
    {First::Last, B::OtherColourSameShape, C::T1, Plan::Three, F::F2, Log::Fillers},
    {First::Last, B::SameColourOtherShape, C::None, Plan::Two, F::F3, Log::CountAB},
    {First::Last, B::SameColourOtherShape, C::T1, Plan::Three, F::F4, Log::Fillers},
    {First::Last, B::OtherColourSameShape, C::T2, Plan::Three, F::F2, Log::Fillers},
    {First::Last, B::OtherColourSameShape, C::T2, Plan::Three, F::F2, Log::Fillers},
    {First::Last, B::SameColourOtherShape, C::T3, Plan::Three, F::F4, Log::Fillers},
    {First::Last, B::SameColourOtherShape, C::T3, Plan::Three, F::F4, Log::Fillers},
    {First::Last, B::OtherColourOtherShape, C::T4, Plan::Three, F::F5, Log::Fillers},
    {First::Last, B::OtherColourOtherShape, C::T4, Plan::Three, F::F5, Log::Fillers},
    {First::Anchor, B::SameColourOtherShape, C::None, Plan::Two, F::F3, Log::CountAB},
    {First::Anchor, B::SameColourOtherShape, C::T1, Plan::Three, F::F4, Log::Fillers},
    {First::Anchor, B::OtherColourOtherShape, C::T3, Plan::Three, F::F5, Log::IndexesFillers},
    {First::Anchor, B::OtherColourOtherShape, C::T3, Plan::Three, F::F5, Log::IndexesFillers},
    {First::Anchor, B::OtherColourOtherShape, C::T4, Plan::Three, F::F5, Log::IndexesFillers},
    {First::Anchor, B::OtherColourOtherShape, C::T4, Plan::Three, F::F5, Log::IndexesFillers},
};

std::string holderPicture(const std::string& group) {
  if (group == "g4") return "Holders/a_klube_scale";
  if (group == "g3") return "Holders/a_alet_scale";
  return "Holders/a_cuval_scale";
}

// `replay`, a copy of the engine's random source taken before the build,
// checks the draws in build order: group number, background, anchor, then
// the fillers position by position.
void checkSizeLevel(World& w, int order, const std::vector<std::string>& log, eng::Random* replay = nullptr) {
  // The order must lie between 1 and 18, as it indexes the table directly. For a replayed late
  // order, pass the table row that was replayed, not the order that was built.
  const Level& L = kLevels[order - 1];
  const bool nine = order % 2 == 0;
  Catalogue cat("ShapeObjects/objects", {"g1", "g2", "g3", "g4"});
  const std::vector<Placed> items = placedItems(w, nine, cat);
  ASSERT_EQ(items.size(), nine ? 9u : 8u);
  for (const auto& p : items) ASSERT_NE(p.record, nullptr);

  const std::string group = items[0].record->group;
  if (order == 1) {
    EXPECT_EQ(group, "g4");
  }
  const auto& list = cat.group(group);
  for (const auto& p : items) EXPECT_EQ(p.record->group, group);
  const std::string bg = w.background();
  if (group == "g3") {
    EXPECT_EQ(bg, "Backgrounds/a_hangar");
  } else {
    EXPECT_TRUE(bg == "Backgrounds/a_orman" || bg == "Backgrounds/a_lumbo_ev") << bg;
  }

  // The picks: A first (the last record up to order 12), then B and C by
  // their partner tests; the sections put them at 0, 3 or 4, and 6.
  const ObjectItem& a = *items[0].record;
  if (L.a == First::Last) {
    EXPECT_EQ(a.name, list.back().name) << "A is the group's last record";
  }
  // The replay must use up draws in the same sequence as the build. One draw too many or too few
  // here would shift every later comparison, down to the last filler.
  if (replay) {
    // Order 1 has a fixed group, so no group number is drawn and the first draw is already the
    // background.
    const int n = order == 1 ? 4 : replay->range(1, 5);
    EXPECT_EQ(group, "g" + std::to_string(n)) << "the group number is drawn first";
    // Group g3 has a single background, so no draw is spent on it and the next one belongs to the
    // anchor or the fillers.
    if (order == 1 || n != 3) {
      EXPECT_EQ(bg, replay->range(0, 2) == 0 ? "Backgrounds/a_orman" : "Backgrounds/a_lumbo_ev")
          << "the background is drawn right after the group";
    }
    if (L.a == First::Anchor) {
      EXPECT_EQ(a.name, replayAnchor(*replay, list).name) << "A is drawn after the background";
    }
  }
  // B and C start out as A, so the tests below can read their colour and shape even in levels that
  // pick neither.
  const ObjectItem* b = &a;
  const ObjectItem* c = &a;
  if (L.b != B::None) {
    b = &firstOrLast(list, [&](const ObjectItem& r) {
      switch (L.b) {
        case B::OtherColourSameShape: return r.color != a.color && r.shape == a.shape;
        case B::SameColourOtherShape: return r.color == a.color && r.shape != a.shape;
        case B::OtherColourOtherShape: return r.color != a.color && r.shape != a.shape;
        case B::None: break;
      }
      return false;
    });
    EXPECT_EQ(items[L.plan == Plan::Two ? 4 : 3].record->name, b->name) << "B shows at the start of its section";
  }
  if (L.c != C::None) {
    c = &firstOrLast(list, [&](const ObjectItem& r) {
      // "Known" means shared with A or B, so B has to be settled before C is searched for.
      const bool pc = r.color == a.color || r.color == b->color;
      const bool ps = r.shape == a.shape || r.shape == b->shape;
      switch (L.c) {
        case C::T1: return pc && ps;
        case C::T2: return !pc && ps;
        case C::T3: return pc && !ps;
        case C::T4: return !pc && !ps;
        case C::None: break;
      }
      return false;
    });
    EXPECT_EQ(items[6].record->name, c->name) << "C shows at the start of its section";
  }

  const char* keys9[] = {"g", "m", "s"};
  const char* keys8[] = {"g", "s"};
  const float scale9[] = {1.0f, 0.7f, 0.3f};
  const float scale8[] = {1.0f, 0.5f};
  std::vector<std::string> fillerLines;
  for (size_t k = 0; k < items.size(); ++k) {
    SCOPED_TRACE("position " + std::to_string(k) + " Item" + std::to_string(items[k].number));
    // Size bands go by layout and are independent of the sections. In order 7 the section of B
    // covers positions 3 to 5, yet position 3 is big (3 / 4 = 0) and positions 4 and 5 are small
    // (4 / 4 = 1).
    const size_t band = nine ? k / 3 : k / 4;
    const std::string key = nine ? keys9[band] : keys8[band];
    const float s = nine ? scale9[band] : scale8[band];
    EXPECT_EQ(items[k].item->Properity, key);
    EXPECT_EQ(items[k].object->localScale(), eng::Vec3(s, s, s));
    EXPECT_NEAR(angleDiff(items[k].object->localEulerAngles().z, 0), 0, 1e-3);
    auto* box = items[k].object->getComponent<eng::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    if (key == "s") {
      EXPECT_EQ(box->size, eng::Vec2(5, 5)) << "small items get the larger touch area";
    } else {
      const auto& sprite = items[k].object->getComponent<eng::SpriteRenderer>()->sprite;
      // Without a usable picture the collider is expected to measure 1 by 1.
      const eng::Vec2 fitted = sprite && !sprite->empty() ? sprite->worldSize() : eng::Vec2(1, 1);
      EXPECT_EQ(box->size, fitted) << "big and medium items keep the collider fitted to the picture";
    }

    const ObjectItem& shown = *items[k].record;
    const ObjectItem* pick = &a;
    bool isPick = false;
    switch (L.plan) {
      case Plan::One: isPick = true; break;
      case Plan::Two:
        pick = k < 4 ? &a : b;
        isPick = k == 0 || k == 4;
        break;
      case Plan::Three:
        pick = k < 3 ? &a : k < 6 ? b : c;
        isPick = k == 0 || k == 3 || k == 6;
        break;
    }
    // Picks use no draw and add no filler line. That leaves six fillers in a Two level, and in a
    // Three level five with eight items or six with nine.
    if (isPick) {
      EXPECT_EQ(shown.name, pick->name);
      continue;
    }
    // The lambda reads the pick of the current position, so the same rule can accept different
    // records from one section to the next.
    const auto passes = [&](const ObjectItem& r) {
      const bool colourAB = r.color == a.color || r.color == b->color;
      const bool colourABC = colourAB || r.color == c->color;
      const bool shapeAB = r.shape == a.shape || r.shape == b->shape;
      const bool shapeABC = shapeAB || r.shape == c->shape;
      switch (L.filler) {
        case F::F1: return colourAB && r.shape == a.shape;
        case F::F2: return colourABC && r.shape == pick->shape;
        case F::F3: return r.color == pick->color && shapeAB;
        case F::F4: return r.color == a.color && shapeABC;
        case F::F5: return colourABC && shapeABC;
        case F::None: break;
      }
      return false;
    };
    EXPECT_NE(L.filler, F::None) << "no fillers in a one-picture level";
    EXPECT_TRUE(passes(shown)) << shown.name;
    // The replay gets the same test as the check above, because the draw depends on which records
    // are allowed as well as on the random source.
    if (replay) {
      const ObjectItem* drawn = replayDraw(*replay, list, passes);
      ASSERT_NE(drawn, nullptr);
      EXPECT_EQ(shown.name, drawn->name) << "fillers are drawn in position order";
    }
    fillerLines.push_back(shown.name + "--" + shown.colorWeight);
  }

  const std::vector<std::string> keys = nine ? std::vector<std::string>{"g", "m", "s"}
                                             : std::vector<std::string>{"g", "s"};
  expectHandOver(w, nine, keys, "ShapeObjects/");
  eng::Object& set = nine ? w.nineHolders() : w.eightHolders();
  // Holder scales are separate from item scales: in the nine layout the small holder is 0.5 while
  // the small items are 0.3.
  const float hs9[] = {1.0f, 0.7f, 0.5f};
  const float hs8[] = {1.0f, 0.5f};
  for (size_t i = 0; i < keys.size(); ++i) {
    eng::Object& h = *set.child(i);
    EXPECT_EQ(h.getComponent<eng::SpriteRenderer>()->spritePath(), holderPicture(group));
    const float s = nine ? hs9[i] : hs8[i];
    EXPECT_EQ(h.localScale(), eng::Vec3(s, s, s));
  }

  std::vector<std::string> expected;
  const std::string count = std::to_string(list.size());
  switch (L.log) {
    case Log::CountA: expected = {count, a.name}; break;
    case Log::A: expected = {a.name}; break;
    case Log::CountAB: expected = {count, a.name, b->name}; break;
    case Log::Fillers: expected = fillerLines; break;
    case Log::IndexesFillers:
      // The indexes of A, B and C come first, then the fillers in position order. Order 15 thus
      // logs 3 + 5 = 8 lines and order 16 logs 3 + 6 = 9.
      expected = {"--" + std::to_string(cat.indexOf(a)), "--" + std::to_string(cat.indexOf(*b)),
                  "--" + std::to_string(cat.indexOf(*c))};
      expected.insert(expected.end(), fillerLines.begin(), fillerLines.end());
      break;
  }
  EXPECT_EQ(log, expected);
}

// Each seed builds one late order, and the table rows they replay must together be exactly 10 to
// 18. A row outside that range fails the test just as a missing one does.
TEST(SizeLevelsReplay, LateOrdersCoverTenToEighteen) {
  std::set<int> seen;
  for (unsigned long long seed = 1; seed <= 80; ++seed) {
    World w(seed);
    // Odd seeds build order 19, the first one past the table, and even seeds build 500, so both
    // the boundary and a far order are covered.
    w.build(2, seed % 2 ? 19 : 500);
    const auto log = w.levelLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find(":RND") != l.npos; }),
              1);
    // The first line starts with the replayed row; stoi reads the leading digits and ignores what
    // follows them.
    seen.insert(std::stoi(log.front()));
  }
  std::set<int> all;
  for (int r = 10; r <= 18; ++r) all.insert(r);
  EXPECT_EQ(seen, all);
}

// Order 1 is always the last record of "g4" in the forest or the house.
TEST(SizeLevelsFirst, OrderOneIsTheLastRecordOfGroupFour) {
  // Collected over all seeds, since a single build shows just one of the two backgrounds.
  std::set<std::string> backgrounds;
  for (unsigned long long seed = 1; seed <= 30; ++seed) {
    World w(seed);
    w.build(2, 1);
    Catalogue cat("ShapeObjects/objects", {"g4"});
    for (int j = 1; j <= 8; ++j)
      EXPECT_EQ(w.eightObjects().findChild("Item" + std::to_string(j))->getComponent<game::Item>()->imageName,
                cat.group("g4").back().name);
    EXPECT_EQ(w.eightHolders().child(0)->getComponent<eng::SpriteRenderer>()->spritePath(), "Holders/a_klube_scale");
    backgrounds.insert(w.background());
  }
  EXPECT_EQ(backgrounds, (std::set<std::string>{"Backgrounds/a_orman", "Backgrounds/a_lumbo_ev"}));
}

}  // namespace

// The size game's row of the every-order table (odd orders: eight layout).
const levels_test::GameLevels& levels_test::sizeLevels() {
  // Built on the first call and kept for the whole run, so callers may hold on to the reference.
  // The numbers are the game number passed to build, the count of table rows, and the first and
  // last row that late orders replay.
  static const GameLevels g{
      "size", 2, 18, 10, 18,
      [](World& w, int row, const std::vector<std::string>& log, eng::Random* replay) {
        checkSizeLevel(w, row, log, replay);
      },
      [](int row) -> size_t { return row % 2 == 0 ? 9 : 8; }};
  return g;
}
