// The shape game's levels: every order from -1 to 25 with several seeds
// against the shipped catalogue, checked against the level table (group and
// look, family, the tilt of the items, the boxes and their pictures, log
// lines), and the cross-group triple of every order from 19 on.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "level_test_support.h"

namespace {

using game::ObjectItem;
using namespace levels_test;

// Names how the records A, B and C relate. In the matched and drawn families B shares A's look, in
// the two-look and three-look families it differs, and a three-look family adds a third look
// through C. Pairs use two shapes on eight positions and triples use three shapes on nine.
enum class Family { MatchedPair, MatchedTriple, DrawnTriple, TwoLookPair, TwoLookTriple, ThreeLookPair,
                    ThreeLookTriple, CrossGroup };
// First turns all items by one angle taken from the number of the item at position 0. Paired draws
// two angles for the level and lets each item draw one of them.
enum class Tilt { First, Paired };
// The log lines a level must write while it is built, compared in full and in order at the end of
// checkShapeLevel. None means that the log has to stay empty.
enum class Log { None, NamesAB, Test, PerItem, SummaryTwoPerItem };

// One row of expectations. The group also decides which field counts as the look, through lookOf;
// the endless row leaves it empty because its items come from three groups.
struct Level {
  const char* group;
  Family family;
  Tilt tilt;
  Log log;
};

// The shape game's level table, orders 1 to 18, then the endless row.
const Level kLevels[] = {
    {"g5", Family::MatchedPair, Tilt::First, Log::NamesAB},
    {"g6", Family::MatchedPair, Tilt::First, Log::Test},
    {"g5", Family::MatchedTriple, Tilt::First, Log::None},
    {"g6", Family::MatchedTriple, Tilt::First, Log::None},
    {"g5", Family::TwoLookPair, Tilt::First, Log::PerItem},
    {"g6", Family::TwoLookPair, Tilt::First, Log::PerItem},
    {"g5", Family::TwoLookTriple, Tilt::First, Log::PerItem},
    {"g6", Family::TwoLookTriple, Tilt::First, Log::PerItem},
    {"g5", Family::ThreeLookPair, Tilt::First, Log::PerItem},
    {"g6", Family::ThreeLookPair, Tilt::First, Log::SummaryTwoPerItem},
    {"g5", Family::ThreeLookTriple, Tilt::Paired, Log::PerItem},
    {"g6", Family::ThreeLookTriple, Tilt::Paired, Log::PerItem},
    {"g7", Family::MatchedPair, Tilt::First, Log::NamesAB},
    {"g7", Family::DrawnTriple, Tilt::First, Log::None},
    {"g7", Family::TwoLookPair, Tilt::First, Log::PerItem},
    {"g7", Family::TwoLookTriple, Tilt::Paired, Log::PerItem},
    {"g7", Family::ThreeLookPair, Tilt::First, Log::PerItem},
    {"g7", Family::ThreeLookTriple, Tilt::Paired, Log::PerItem},
};
// Shared by all orders from 19 on. Its family takes the cross-group branch of the check, which
// never compares looks, so the empty group is not used to find a list.
const Level kEndless = {"", Family::CrossGroup, Tilt::First, Log::PerItem};

// Works by exclusion: the three pair families fill eight positions, and any other family fills
// nine. A new pair family has to be added here, or its levels would be checked as triples.
bool nineOf(Family f) {
  return f != Family::MatchedPair && f != Family::TwoLookPair && f != Family::ThreeLookPair;
}

// Two items match in look when this one field is equal. Groups g6 and g7 compare pattern and
// version; any other group name falls through to color.
std::string lookOf(const std::string& group, const ObjectItem& r) {
  if (group == "g6") return r.pattern;
  if (group == "g7") return r.version;
  return r.color;
}

// The item number modulo 3 picks the angle: 3 gives 15, 4 gives 0 and 5 gives 345 degrees, which
// is the same turn as -15.
float firstNumberTilt(int v) { return v % 3 == 0 ? 15.0f : v % 3 == 1 ? 0.0f : 345.0f; }

// `cShownAt` (three-look pairs) receives the position at which C itself shows.
// `replay`, a copy of the engine's random source taken before the build,
// checks the draws in build order: the anchor, the drawn B and C, the tilt
// pair, then per position its group and filler draws and its paired angle.
void checkShapeLevel(World& w, int order, const std::vector<std::string>& log, int* cShownAt = nullptr,
                     eng::Random* replay = nullptr) {
  // The table starts at order 1, so order 18 reads entry 17, and order 19 is the first to take the
  // endless row.
  const Level& L = order >= 19 ? kEndless : kLevels[order - 1];
  const bool nine = nineOf(L.family);
  Catalogue cat("ShapeObjects/shapeObjects", {"g5", "g6", "g7"});
  const std::vector<Placed> items = placedItems(w, nine, cat);
  ASSERT_EQ(items.size(), nine ? 9u : 8u);
  // Must be an assertion that leaves the function, because the record pointers are dereferenced
  // from here on without another test.
  for (const auto& p : items) ASSERT_NE(p.record, nullptr);
  EXPECT_EQ(w.background(), "Backgrounds/a_kutuphane");

  const std::string group = L.group;
  const auto look = [&](const ObjectItem& r) { return lookOf(group, r); };
  // Position 0 shows A itself in each family, so the board tells which anchor was chosen, and the
  // expected B and C are worked out from it.
  const ObjectItem& a = *items[0].record;
  const ObjectItem* b = nullptr;
  const ObjectItem* c = nullptr;

  if (L.family == Family::CrossGroup) {
    EXPECT_EQ(a.group, "g5");
    if (replay) {
      EXPECT_EQ(a.name, replayAnchor(*replay, cat.group("g5")).name) << "A is the first draw";
    }
    // B has to be known before C, since C's condition also excludes B's shape. Looks play no part
    // here, only three different shapes from three groups.
    b = &firstOrLast(cat.group("g6"), [&](const ObjectItem& r) { return r.shape != a.shape; });
    c = &firstOrLast(cat.group("g7"), [&](const ObjectItem& r) { return r.shape != a.shape && r.shape != b->shape; });
    EXPECT_EQ(items[3].record->name, b->name);
    EXPECT_EQ(items[6].record->name, c->name);
    const ObjectItem* picks[3] = {&a, b, c};
    // The nine positions form blocks of three, so k / 3 selects the pick: positions 0 to 2 carry
    // A's shape, 3 to 5 B's and 6 to 8 C's.
    for (size_t k = 0; k < 9; ++k) {
      EXPECT_EQ(items[k].record->shape, picks[k / 3]->shape) << "position " << k;
      // Positions 0, 3 and 6 show the picks themselves and use up no random number. Replaying a
      // draw for them would shift all the later ones.
      if (replay && k % 3 != 0) {
        // The drawn number is added to 4 to name the group, so 1 gives g5, 2 gives g6 and 3 gives
        // g7. This draw must come before the filler's own, as in the build.
        const auto& from = cat.group("g" + std::to_string(4 + replay->range(1, 4)));
        // A filler only has to share the shape of its block; its look is free, and its group may
        // differ from that of the pick.
        const ObjectItem* drawn =
            replayDraw(*replay, from, [&](const ObjectItem& r) { return r.shape == picks[k / 3]->shape; });
        ASSERT_NE(drawn, nullptr) << "position " << k;
        EXPECT_EQ(items[k].record->name, drawn->name) << "position " << k << ": its group is drawn, then its filler";
      }
    }
  } else {
    const auto& list = cat.group(group);
    for (const auto& p : items) EXPECT_EQ(p.record->group, group) << "Item" << p.number;
    // The anchor is replayed before anything else because the copied source stands just before the
    // build; each replayed draw below depends on this one having been taken.
    if (replay) {
      EXPECT_EQ(a.name, replayAnchor(*replay, list).name) << "A is the first draw";
    }
    // B opens the second block, which starts at position 3 when blocks hold three items and at
    // position 4 when they hold four.
    const size_t bAt = nine ? 3 : 4;
    b = items[bAt].record;
    switch (L.family) {
      case Family::MatchedPair:
      case Family::MatchedTriple:
        // B is not random in these two families: given A, the catalogue order decides it, so the
        // exact name can be checked even without a replay.
        EXPECT_EQ(b->name, firstOrLast(list, [&](const ObjectItem& r) {
                             return r.shape != a.shape && look(r) == look(a);
                           }).name);
        break;
      // Here B may be any record with another shape and A's look. Without a replay only these two
      // properties can be checked; with one, the exact record can.
      case Family::DrawnTriple:
        EXPECT_NE(b->shape, a.shape);
        EXPECT_EQ(look(*b), look(a));
        if (replay) {
          const ObjectItem* drawn = replayDraw(*replay, list, [&](const ObjectItem& r) {
            return r.shape != a.shape && look(r) == look(a);
          });
          ASSERT_NE(drawn, nullptr);
          EXPECT_EQ(b->name, drawn->name) << "B is drawn right after A";
        }
        break;
      // Covers the two-look and three-look families, where B must differ from A in look as well as
      // in shape.
      default:
        EXPECT_EQ(b->name, firstOrLast(list, [&](const ObjectItem& r) {
                             return r.shape != a.shape && look(r) != look(a);
                           }).name);
        break;
    }
    // Captures b by reference and reads its shape when called, so it may only be used now that b
    // has been set.
    const auto newShape = [&](const ObjectItem& r) { return r.shape != a.shape && r.shape != b->shape; };
    switch (L.family) {
      case Family::MatchedTriple:
        c = &firstOrLast(list, [&](const ObjectItem& r) {
          return newShape(r) && look(r) == look(a) && look(r) == look(*b);
        });
        break;
      case Family::DrawnTriple:
        // C is drawn, so it is read from the start of the third block and then checked, whereas
        // the other families compute it from the catalogue.
        c = items[6].record;
        EXPECT_TRUE(newShape(*c));
        EXPECT_EQ(look(*c), look(a));
        if (replay) {
          const ObjectItem* drawn = replayDraw(*replay, list, [&](const ObjectItem& r) {
            return newShape(r) && look(r) == look(a) && look(r) == look(*b);
          });
          ASSERT_NE(drawn, nullptr);
          EXPECT_EQ(c->name, drawn->name) << "C is drawn right after B";
        }
        break;
      case Family::TwoLookTriple:
        // C brings a third shape but reuses the look of A or B, which keeps the level at two
        // looks.
        c = &firstOrLast(list, [&](const ObjectItem& r) {
          return newShape(r) && (look(r) == look(a) || look(r) == look(*b));
        });
        break;
      // C brings a third look but no third shape. It therefore belongs in one of the two existing
      // boxes and shows among the items of that shape.
      case Family::ThreeLookPair:
        c = &firstOrLast(list, [&](const ObjectItem& r) {
          return (r.shape == a.shape || r.shape == b->shape) && look(r) != look(a) && look(r) != look(*b);
        });
        break;
      case Family::ThreeLookTriple:
        c = &firstOrLast(list, [&](const ObjectItem& r) {
          return newShape(r) && look(r) != look(a) && look(r) != look(*b);
        });
        break;
      default: break;
    }

    // The result is 1 when C has A's shape and 5 when it has B's, the places right after A and B.
    // A C that fits neither gives 0.
    if (cShownAt && L.family == Family::ThreeLookPair)
      *cShownAt = c->shape == a.shape ? 1 : c->shape == b->shape ? 5 : 0;
    // The looks a filler may have. C adds a third one in the three-look families; in a two-look
    // triple its look is already in the set, so the size stays two.
    std::set<std::string> looks = {look(a), look(*b)};
    if (c && L.family != Family::TwoLookPair) looks.insert(look(*c));
    // The paired tilt draws its pair after the records, then one angle per
    // item once that item's record is chosen.
    float pair[2] = {0, 0};
    // Has to be replayed at this point, after A and any drawn B and C but before the first filler,
    // to stay in step with the build.
    if (replay && L.tilt == Tilt::Paired) {
      // The draw selects one of the three possible pairs out of 0, 15 and 345. A drawn 2, for
      // example, means that each item stands at 0 or 345.
      switch (replay->range(1, 4)) {
        case 1: pair[0] = 0, pair[1] = 15; break;
        case 2: pair[0] = 0, pair[1] = 345; break;
        default: pair[0] = 15, pair[1] = 345; break;
      }
    }
    for (size_t k = 0; k < items.size(); ++k) {
      SCOPED_TRACE("position " + std::to_string(k));
      const ObjectItem& shown = *items[k].record;
      const ObjectItem* shouldShow = nullptr;  // a fixed record, or null for a filler
      std::string fillerShape;
      switch (L.family) {
        case Family::MatchedPair: shouldShow = k < 4 ? &a : b; break;
        case Family::MatchedTriple:
        case Family::DrawnTriple: shouldShow = k < 3 ? &a : k < 6 ? b : c; break;
        // Positions 0 and 4 are fixed to A and B. Positions 1 to 3 are fillers with A's shape and
        // 5 to 7 fillers with B's.
        case Family::TwoLookPair:
          if (k == 0) shouldShow = &a;
          else if (k == 4) shouldShow = b;
          else fillerShape = k < 4 ? a.shape : b->shape;
          break;
        case Family::TwoLookTriple:
          if (k == 0) shouldShow = &a;
          else if (k == 3) shouldShow = b;
          else fillerShape = k < 3 ? a.shape : k < 6 ? b->shape : c->shape;
          break;
        // As in a two-look pair, but C takes the first filler place of the block whose shape it
        // has, so one of positions 1 and 5 is fixed as well.
        case Family::ThreeLookPair:
          if (k == 0) shouldShow = &a;
          else if (k == 4) shouldShow = b;
          else if (k == 1 && c->shape == a.shape) shouldShow = c;
          else if (k == 5 && c->shape == b->shape) shouldShow = c;
          else fillerShape = k < 4 ? a.shape : b->shape;
          break;
        // All three blocks open with their own record, at positions 0, 3 and 6, which leaves two
        // fillers in each block.
        case Family::ThreeLookTriple:
          if (k == 0) shouldShow = &a;
          else if (k == 3) shouldShow = b;
          else if (k == 6) shouldShow = c;
          else fillerShape = k < 3 ? a.shape : k < 6 ? b->shape : c->shape;
          break;
        // Cannot occur inside this loop, since cross-group levels took the other branch above; the
        // case is listed to complete the switch.
        case Family::CrossGroup: break;
      }
      if (shouldShow) {
        EXPECT_EQ(shown.name, shouldShow->name);
      } else {
        EXPECT_EQ(shown.shape, fillerShape);
        EXPECT_TRUE(looks.count(look(shown))) << shown.name << " has a look outside the level's";
        // Only fillers use up a draw. The condition given to the replay must accept the same
        // records as the build does, or the drawn name would differ.
        if (replay) {
          const ObjectItem* drawn = replayDraw(*replay, list, [&](const ObjectItem& r) {
            return r.shape == fillerShape && looks.count(look(r)) > 0;
          });
          ASSERT_NE(drawn, nullptr);
          EXPECT_EQ(shown.name, drawn->name) << "fillers are drawn in position order";
        }
      }
      // The angle is drawn after the filler of the same position and before the next position, and
      // fixed records take an angle draw too. Replaying all fillers first and all angles
      // afterwards would not match.
      if (replay && L.tilt == Tilt::Paired) {
        const float angle = replay->range(1, 3) == 1 ? pair[0] : pair[1];
        EXPECT_NEAR(angleDiff(items[k].object->localEulerAngles().z, angle), 0, 1e-3) << "the item's own angle draw";
      }
    }
  }

  for (const auto& p : items) {
    // The key that decides the box is the shape in all three groups, even where the level also
    // mixes looks.
    EXPECT_EQ(p.item->Properity, p.record->shape);
    EXPECT_EQ(p.object->localScale(), eng::Vec3(1, 1, 1));
  }

  // Tilt.
  std::set<int> angles;
  for (const auto& p : items) {
    const float z = p.object->localEulerAngles().z;
    // Stays -1 when the item stands at none of the three allowed angles, so that the assertion
    // below can name the item and its turn.
    int nearest = -1;
    for (int t : {0, 15, 345})
      if (std::abs(angleDiff(z, float(t))) < 1e-3f) nearest = t;
    ASSERT_NE(nearest, -1) << "Item" << p.number << " is turned by " << z;
    angles.insert(nearest);
  }
  // A set with one element means that all items share the angle. If the item at position 0 has
  // number 4, the set must be {0}.
  if (L.tilt == Tilt::First) {
    EXPECT_EQ(angles, std::set<int>{int(firstNumberTilt(items[0].number))});
  } else {
    // One angle alone is allowed as well, because all nine items may happen to draw the same half
    // of the pair.
    EXPECT_LE(angles.size(), 2u) << "a paired tilt uses one pair of angles";
  }

  // Boxes: one per shape, the picture on the first child.
  std::vector<std::string> keys = {a.shape, b->shape};
  // Depends on the item count and not on c, since a three-look pair has a C but no third shape,
  // and so no third box.
  if (nine) keys.push_back(c->shape);
  expectHandOver(w, nine, keys, "ShapeObjects/Game3/");
  eng::Object& set = nine ? w.nineHolders() : w.eightHolders();
  // The keys are in the order A, B, C, and child i of the holder set must carry key i, so the
  // order of the list above matters.
  for (size_t i = 0; i < keys.size(); ++i) {
    eng::Object& h = *set.child(i);
    auto* own = h.getComponent<eng::SpriteRenderer>();
    EXPECT_FALSE(own->enabled()) << "the box's own renderer is off";
    // The hidden renderer still has to name the same picture as the visible one on the first
    // child.
    EXPECT_EQ(own->spritePath(), "Holders/a_kutu_" + keys[i]);
    EXPECT_EQ(h.child(0)->getComponent<eng::SpriteRenderer>()->spritePath(), "Holders/a_kutu_" + keys[i]);
  }

  std::vector<std::string> expected;
  switch (L.log) {
    case Log::NamesAB: expected = {a.name, b->name}; break;
    case Log::Test: expected = {"TEST"}; break;
    case Log::PerItem:
      // One line per item in position order, not number order: if item 4 stands at position 0, the
      // first line is "4-".
      for (const auto& p : items) expected.push_back(std::to_string(p.number) + "-");
      break;
    // Used by order 10 alone, a three-look pair of g6, so C is set here and the three summary
    // lines show patterns. The summary comes before the item lines, and each item then writes two.
    case Log::SummaryTwoPerItem:
      expected = {"SH1: " + a.pattern, "SH2: " + b->pattern, "SH3: " + c->pattern};
      for (const auto& p : items) {
        expected.push_back(std::to_string(p.number) + "-");
        expected.push_back("Item" + std::to_string(p.number));
      }
      break;
    case Log::None: break;
  }
  EXPECT_EQ(log, expected);
}

// Order 500 is a cross-group triple too; no order is redirected.
TEST(ShapeLevelsEndless, FarOrdersBuildTheCrossGroupTriple) {
  for (unsigned long long seed : {4ull, 9ull}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    World w(seed);
    // The first argument is the game, 3 for shapes, and the second the order.
    w.build(3, 500);
    checkShapeLevel(w, 500, w.levelLog());
  }
}

// Over many seeds the paired tilt shows every pair, never one angle twice in a pair.
TEST(ShapeLevelsTilt, PairedTiltDrawsEveryPair) {
  std::set<std::set<int>> pairs;
  for (unsigned long long seed = 1; seed <= 60; ++seed) {
    World w(seed);
    // Order 11 is the first row of the table with a paired tilt. Its nine items give nine chances
    // to see both angles of the pair.
    w.build(3, 11);
    std::set<int> angles;
    for (int j = 1; j <= 9; ++j) {
      const float z = w.nineObjects().findChild("Item" + std::to_string(j))->localEulerAngles().z;
      // Anything that is not 15 or 345 counts as 0 here; checkShapeLevel is the place that refuses
      // other angles.
      angles.insert(std::abs(angleDiff(z, 15)) < 1e-3f ? 15 : std::abs(angleDiff(z, 345)) < 1e-3f ? 345 : 0);
    }
    // A level in which all nine items drew the same angle does not reveal its pair, so it is left
    // out instead of being counted as a pair of equal angles.
    if (angles.size() == 2) pairs.insert(angles);
  }
  EXPECT_EQ(pairs, (std::set<std::set<int>>{{0, 15}, {0, 345}, {15, 345}}));
}

}  // namespace

namespace {

// In a three-look pair C itself shows at position 1 when it has A's shape
// and at position 5 when it has B's; over many seeds both happen.
TEST(ShapeLevelsThreeLookPair, CShowsWhereItsShapeFits) {
  // Orders 9, 10 and 17 are the three rows of the table with the three-look pair family, the one
  // family for which checkShapeLevel reports C's position.
  expectCShowsAtOneAndAtFive(3, {9, 10, 17}, [](World& w, int order, const std::vector<std::string>& log, int* at) {
    checkShapeLevel(w, order, log, at);
  });
}

}  // namespace

// The shape game's row of the every-order table: no replay, orders from 19
// on build the endless cross-group row.
const levels_test::GameLevels& levels_test::shapeLevels() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid for
  // callers that hold on to it.
  static const GameLevels g{
      "shape", 3, 18, 0, 0,
      [](World& w, int order, const std::vector<std::string>& log, eng::Random* replay) {
        // The every-order table does not ask where C shows, so that argument is null and the
        // random source goes in the last place.
        checkShapeLevel(w, order, log, nullptr, replay);
      },
      [](int order) -> size_t { return nineOf(order >= 19 ? Family::CrossGroup : kLevels[order - 1].family) ? 9 : 8; }};
  return g;
}
