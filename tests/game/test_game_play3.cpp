// The shape game's levels. A table of cases states, for every row of the
// level table and for the endless orders, what a seeded build must show:
// every position's item, shape, turn and picture (the record, or the
// pictures a filler may be drawn from), the boxes and their pictures, and
// the log lines. Beside it, what every row promises whatever the draws give,
// for the every-order test, and the random parts over many seeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "level_test_support.h"

namespace {

using game::ObjectItem;
using namespace levels_test;

// The turns of the items of one level, each to the nearest of 0, 15 and 345
// degrees (-1 for any other).
std::set<int> turnsOf(eng::Object& layout, int count) {
  // Being a set, it keeps one entry for each distinct turn, so a board with one shared turn gives
  // one element and a paired tilt gives one or two.
  std::set<int> out;
  // Item names count from 1, and the lookup result is used at once, so count must not exceed the
  // items the layout really has: 8 or 9 here.
  for (int j = 1; j <= count; ++j) {
    // Only the z angle is read, since the tilt is a turn in the picture plane.
    const float z = layout.findChild("Item" + std::to_string(j))->localEulerAngles().z;
    // Stays -1 when no target matches. No pair and no entry of kFirstNumberTurn contains -1, so a
    // stray turn makes the comparisons of the callers fail.
    int nearest = -1;
    for (int t : {0, 15, 345})
      if (std::abs(angleDiff(z, float(t))) < 1e-3f) nearest = t;
    // A match means within a thousandth of a degree, which absorbs float rounding: 14.9999 counts
    // as 15, while 14 is stored as -1.
    out.insert(nearest);
  }
  // The result is in ascending order, which expectOnePair relies on for its subset test.
  return out;
}

// A paired tilt shows one of its three pairs of turns (or one turn of it).
void expectOnePair(const std::set<int>& turns) {
  // Sets rather than ordered pairs, because which of the two turns an item got does not matter
  // here, only which turns occur.
  const std::set<std::set<int>> pairs = {{0, 15}, {0, 345}, {15, 345}};
  bool within = false;
  // std::includes is a subset test and needs both ranges sorted, which std::set guarantees. A lone
  // {345} fits inside {0, 345} and passes; {0, 15, 345} fits in none of the three and fails.
  for (const auto& p : pairs) within = within || std::includes(p.begin(), p.end(), turns.begin(), turns.end());
  // EXPECT rather than ASSERT, so the caller's remaining checks still run after a failure here.
  EXPECT_TRUE(within) << "the level's turns are not one pair";
}

// Each case's B and C are the first records of the group, in catalogue
// order, that meet the family's conditions; order 14 draws them instead.
// Each case: {order, seed, row built, backgrounds, holder keys, holder pictures, holder scales,
//   positions {item number, key, scale, turn, filler?, pictures}, log lines, filler lines follow?}
// clang-format off
const LevelCase kShapeCases[] = {
    {1, 1, 1, {"Backgrounds/a_kutuphane"},
     {"ucgen", "daire"}, {"Holders/a_kutu_ucgen", "Holders/a_kutu_daire"}, {},
     {{5, "ucgen", 1, 345, false, {"g5_ucgen_sari"}},
      {6, "ucgen", 1, 345, false, {"g5_ucgen_sari"}},
      {7, "ucgen", 1, 345, false, {"g5_ucgen_sari"}},
      {2, "ucgen", 1, 345, false, {"g5_ucgen_sari"}},
      {4, "daire", 1, 345, false, {"g5_daire_sari"}},
      {8, "daire", 1, 345, false, {"g5_daire_sari"}},
      {3, "daire", 1, 345, false, {"g5_daire_sari"}},
      {1, "daire", 1, 345, false, {"g5_daire_sari"}}},
     {"g5_ucgen_sari", "g5_daire_sari"}, false},
    {2, 2, 2, {"Backgrounds/a_kutuphane"},
     {"kare", "daire"}, {"Holders/a_kutu_kare", "Holders/a_kutu_daire"}, {},
     {{6, "kare", 1, 15, false, {"g6_kare_cizgili"}},
      {8, "kare", 1, 15, false, {"g6_kare_cizgili"}},
      {7, "kare", 1, 15, false, {"g6_kare_cizgili"}},
      {2, "kare", 1, 15, false, {"g6_kare_cizgili"}},
      {5, "daire", 1, 15, false, {"g6_daire_cizgili"}},
      {1, "daire", 1, 15, false, {"g6_daire_cizgili"}},
      {4, "daire", 1, 15, false, {"g6_daire_cizgili"}},
      {3, "daire", 1, 15, false, {"g6_daire_cizgili"}}},
     {"TEST"}, false},
    {3, 3, 3, {"Backgrounds/a_kutuphane"},
     {"daire", "kare", "ucgen"}, {"Holders/a_kutu_daire", "Holders/a_kutu_kare", "Holders/a_kutu_ucgen"}, {},
     {{8, "daire", 1, 345, false, {"g5_daire_sari"}},
      {9, "daire", 1, 345, false, {"g5_daire_sari"}},
      {5, "daire", 1, 345, false, {"g5_daire_sari"}},
      {1, "kare", 1, 345, false, {"g5_kare_sari"}},
      {2, "kare", 1, 345, false, {"g5_kare_sari"}},
      {6, "kare", 1, 345, false, {"g5_kare_sari"}},
      {4, "ucgen", 1, 345, false, {"g5_ucgen_sari"}},
      {3, "ucgen", 1, 345, false, {"g5_ucgen_sari"}},
      {7, "ucgen", 1, 345, false, {"g5_ucgen_sari"}}},
     {}, false},
    {4, 4, 4, {"Backgrounds/a_kutuphane"},
     {"kalp", "daire", "kare"}, {"Holders/a_kutu_kalp", "Holders/a_kutu_daire", "Holders/a_kutu_kare"}, {},
     {{2, "kalp", 1, 345, false, {"g6_kalp_noktali"}},
      {9, "kalp", 1, 345, false, {"g6_kalp_noktali"}},
      {4, "kalp", 1, 345, false, {"g6_kalp_noktali"}},
      {5, "daire", 1, 345, false, {"g6_daire_noktali"}},
      {7, "daire", 1, 345, false, {"g6_daire_noktali"}},
      {8, "daire", 1, 345, false, {"g6_daire_noktali"}},
      {6, "kare", 1, 345, false, {"g6_kare_noktali"}},
      {1, "kare", 1, 345, false, {"g6_kare_noktali"}},
      {3, "kare", 1, 345, false, {"g6_kare_noktali"}}},
     {}, false},
    {5, 1, 5, {"Backgrounds/a_kutuphane"},
     {"ucgen", "daire"}, {"Holders/a_kutu_ucgen", "Holders/a_kutu_daire"}, {},
     {{5, "ucgen", 1, 345, false, {"g5_ucgen_sari"}},
      {6, "ucgen", 1, 345, true, {"g5_ucgen_kirmizi", "g5_ucgen_sari"}},
      {7, "ucgen", 1, 345, true, {"g5_ucgen_kirmizi", "g5_ucgen_sari"}},
      {2, "ucgen", 1, 345, true, {"g5_ucgen_kirmizi", "g5_ucgen_sari"}},
      {4, "daire", 1, 345, false, {"g5_daire_kirmizi"}},
      {8, "daire", 1, 345, true, {"g5_daire_kirmizi", "g5_daire_sari"}},
      {3, "daire", 1, 345, true, {"g5_daire_kirmizi", "g5_daire_sari"}},
      {1, "daire", 1, 345, true, {"g5_daire_kirmizi", "g5_daire_sari"}}},
     {"5-", "6-", "7-", "2-", "4-", "8-", "3-", "1-"}, false},
    {6, 2, 6, {"Backgrounds/a_kutuphane"},
     {"kare", "daire"}, {"Holders/a_kutu_kare", "Holders/a_kutu_daire"}, {},
     {{6, "kare", 1, 15, false, {"g6_kare_cizgili"}},
      {8, "kare", 1, 15, true, {"g6_kare_cizgili", "g6_kare_duz"}},
      {7, "kare", 1, 15, true, {"g6_kare_cizgili", "g6_kare_duz"}},
      {2, "kare", 1, 15, true, {"g6_kare_cizgili", "g6_kare_duz"}},
      {5, "daire", 1, 15, false, {"g6_daire_duz"}},
      {1, "daire", 1, 15, true, {"g6_daire_cizgili", "g6_daire_duz"}},
      {4, "daire", 1, 15, true, {"g6_daire_cizgili", "g6_daire_duz"}},
      {3, "daire", 1, 15, true, {"g6_daire_cizgili", "g6_daire_duz"}}},
     {"6-", "8-", "7-", "2-", "5-", "1-", "4-", "3-"}, false},
    {7, 3, 7, {"Backgrounds/a_kutuphane"},
     {"daire", "kare", "ucgen"}, {"Holders/a_kutu_daire", "Holders/a_kutu_kare", "Holders/a_kutu_ucgen"}, {},
     {{8, "daire", 1, 345, false, {"g5_daire_sari"}},
      {9, "daire", 1, 345, true, {"g5_daire_kirmizi", "g5_daire_sari"}},
      {5, "daire", 1, 345, true, {"g5_daire_kirmizi", "g5_daire_sari"}},
      {1, "kare", 1, 345, false, {"g5_kare_kirmizi"}},
      {2, "kare", 1, 345, true, {"g5_kare_kirmizi", "g5_kare_sari"}},
      {6, "kare", 1, 345, true, {"g5_kare_kirmizi", "g5_kare_sari"}},
      {4, "ucgen", 1, 345, true, {"g5_ucgen_kirmizi", "g5_ucgen_sari"}},
      {3, "ucgen", 1, 345, true, {"g5_ucgen_kirmizi", "g5_ucgen_sari"}},
      {7, "ucgen", 1, 345, true, {"g5_ucgen_kirmizi", "g5_ucgen_sari"}}},
     {"8-", "9-", "5-", "1-", "2-", "6-", "4-", "3-", "7-"}, false},
    {8, 4, 8, {"Backgrounds/a_kutuphane"},
     {"kalp", "daire", "kare"}, {"Holders/a_kutu_kalp", "Holders/a_kutu_daire", "Holders/a_kutu_kare"}, {},
     {{2, "kalp", 1, 345, false, {"g6_kalp_noktali"}},
      {9, "kalp", 1, 345, true, {"g6_kalp_duz", "g6_kalp_noktali"}},
      {4, "kalp", 1, 345, true, {"g6_kalp_duz", "g6_kalp_noktali"}},
      {5, "daire", 1, 345, false, {"g6_daire_duz"}},
      {7, "daire", 1, 345, true, {"g6_daire_duz", "g6_daire_noktali"}},
      {8, "daire", 1, 345, true, {"g6_daire_duz", "g6_daire_noktali"}},
      {6, "kare", 1, 345, true, {"g6_kare_duz", "g6_kare_noktali"}},
      {1, "kare", 1, 345, true, {"g6_kare_duz", "g6_kare_noktali"}},
      {3, "kare", 1, 345, true, {"g6_kare_duz", "g6_kare_noktali"}}},
     {"2-", "9-", "4-", "5-", "7-", "8-", "6-", "1-", "3-"}, false},
    {9, 3, 9, {"Backgrounds/a_kutuphane"},
     {"daire", "kare"}, {"Holders/a_kutu_daire", "Holders/a_kutu_kare"}, {},
     {{8, "daire", 1, 345, false, {"g5_daire_sari"}},
      {5, "daire", 1, 345, false, {"g5_daire_yesil"}},
      {1, "daire", 1, 345, true, {"g5_daire_kirmizi", "g5_daire_sari", "g5_daire_yesil"}},
      {2, "daire", 1, 345, true, {"g5_daire_kirmizi", "g5_daire_sari", "g5_daire_yesil"}},
      {6, "kare", 1, 345, false, {"g5_kare_kirmizi"}},
      {4, "kare", 1, 345, true, {"g5_kare_kirmizi", "g5_kare_sari", "g5_kare_yesil"}},
      {3, "kare", 1, 345, true, {"g5_kare_kirmizi", "g5_kare_sari", "g5_kare_yesil"}},
      {7, "kare", 1, 345, true, {"g5_kare_kirmizi", "g5_kare_sari", "g5_kare_yesil"}}},
     {"8-", "5-", "1-", "2-", "6-", "4-", "3-", "7-"}, false},
    {9, 1, 9, {"Backgrounds/a_kutuphane"},
     {"ucgen", "daire"}, {"Holders/a_kutu_ucgen", "Holders/a_kutu_daire"}, {},
     {{5, "ucgen", 1, 345, false, {"g5_ucgen_sari"}},
      {6, "ucgen", 1, 345, true, {"g5_ucgen_kirmizi", "g5_ucgen_sari", "g5_ucgen_yesil"}},
      {7, "ucgen", 1, 345, true, {"g5_ucgen_kirmizi", "g5_ucgen_sari", "g5_ucgen_yesil"}},
      {2, "ucgen", 1, 345, true, {"g5_ucgen_kirmizi", "g5_ucgen_sari", "g5_ucgen_yesil"}},
      {4, "daire", 1, 345, false, {"g5_daire_kirmizi"}},
      {8, "daire", 1, 345, false, {"g5_daire_yesil"}},
      {3, "daire", 1, 345, true, {"g5_daire_kirmizi", "g5_daire_sari", "g5_daire_yesil"}},
      {1, "daire", 1, 345, true, {"g5_daire_kirmizi", "g5_daire_sari", "g5_daire_yesil"}}},
     {"5-", "6-", "7-", "2-", "4-", "8-", "3-", "1-"}, false},
    {10, 77, 10, {"Backgrounds/a_kutuphane"},
     {"daire", "kare"}, {"Holders/a_kutu_daire", "Holders/a_kutu_kare"}, {},
     {{6, "daire", 1, 15, false, {"g6_daire_noktali"}},
      {5, "daire", 1, 15, false, {"g6_daire_cizgili"}},
      {1, "daire", 1, 15, true, {"g6_daire_cizgili", "g6_daire_duz", "g6_daire_noktali"}},
      {3, "daire", 1, 15, true, {"g6_daire_cizgili", "g6_daire_duz", "g6_daire_noktali"}},
      {7, "kare", 1, 15, false, {"g6_kare_duz"}},
      {2, "kare", 1, 15, true, {"g6_kare_cizgili", "g6_kare_duz", "g6_kare_noktali"}},
      {8, "kare", 1, 15, true, {"g6_kare_cizgili", "g6_kare_duz", "g6_kare_noktali"}},
      {4, "kare", 1, 15, true, {"g6_kare_cizgili", "g6_kare_duz", "g6_kare_noktali"}}},
     {"SH1: noktali", "SH2: duz", "SH3: cizgili", "6-", "Item6", "5-", "Item5", "1-", "Item1", "3-", "Item3", "7-",
      "Item7", "2-", "Item2", "8-", "Item8", "4-", "Item4"}, false},
    {10, 2, 10, {"Backgrounds/a_kutuphane"},
     {"kare", "daire"}, {"Holders/a_kutu_kare", "Holders/a_kutu_daire"}, {},
     {{6, "kare", 1, 15, false, {"g6_kare_cizgili"}},
      {8, "kare", 1, 15, true, {"g6_kare_cizgili", "g6_kare_duz", "g6_kare_noktali"}},
      {7, "kare", 1, 15, true, {"g6_kare_cizgili", "g6_kare_duz", "g6_kare_noktali"}},
      {2, "kare", 1, 15, true, {"g6_kare_cizgili", "g6_kare_duz", "g6_kare_noktali"}},
      {5, "daire", 1, 15, false, {"g6_daire_duz"}},
      {1, "daire", 1, 15, false, {"g6_daire_noktali"}},
      {4, "daire", 1, 15, true, {"g6_daire_cizgili", "g6_daire_duz", "g6_daire_noktali"}},
      {3, "daire", 1, 15, true, {"g6_daire_cizgili", "g6_daire_duz", "g6_daire_noktali"}}},
     {"SH1: cizgili", "SH2: duz", "SH3: noktali", "6-", "Item6", "8-", "Item8", "7-", "Item7", "2-", "Item2", "5-",
      "Item5", "1-", "Item1", "4-", "Item4", "3-", "Item3"}, false},
    {11, 1, 11, {"Backgrounds/a_kutuphane"},
     {"ucgen", "daire", "kare"}, {"Holders/a_kutu_ucgen", "Holders/a_kutu_daire", "Holders/a_kutu_kare"}, {},
     {{5, "ucgen", 1, kPairedTurn, false, {"g5_ucgen_sari"}},
      {9, "ucgen", 1, kPairedTurn, true, {"g5_ucgen_kirmizi", "g5_ucgen_sari", "g5_ucgen_yesil"}},
      {6, "ucgen", 1, kPairedTurn, true, {"g5_ucgen_kirmizi", "g5_ucgen_sari", "g5_ucgen_yesil"}},
      {7, "daire", 1, kPairedTurn, false, {"g5_daire_kirmizi"}},
      {2, "daire", 1, kPairedTurn, true, {"g5_daire_kirmizi", "g5_daire_sari", "g5_daire_yesil"}},
      {4, "daire", 1, kPairedTurn, true, {"g5_daire_kirmizi", "g5_daire_sari", "g5_daire_yesil"}},
      {8, "kare", 1, kPairedTurn, false, {"g5_kare_yesil"}},
      {3, "kare", 1, kPairedTurn, true, {"g5_kare_kirmizi", "g5_kare_sari", "g5_kare_yesil"}},
      {1, "kare", 1, kPairedTurn, true, {"g5_kare_kirmizi", "g5_kare_sari", "g5_kare_yesil"}}},
     {"5-", "9-", "6-", "7-", "2-", "4-", "8-", "3-", "1-"}, false},
    {12, 2, 12, {"Backgrounds/a_kutuphane"},
     {"kare", "daire", "ucgen"}, {"Holders/a_kutu_kare", "Holders/a_kutu_daire", "Holders/a_kutu_ucgen"}, {},
     {{6, "kare", 1, kPairedTurn, false, {"g6_kare_cizgili"}},
      {8, "kare", 1, kPairedTurn, true, {"g6_kare_cizgili", "g6_kare_duz", "g6_kare_noktali"}},
      {7, "kare", 1, kPairedTurn, true, {"g6_kare_cizgili", "g6_kare_duz", "g6_kare_noktali"}},
      {2, "daire", 1, kPairedTurn, false, {"g6_daire_duz"}},
      {5, "daire", 1, kPairedTurn, true, {"g6_daire_cizgili", "g6_daire_duz", "g6_daire_noktali"}},
      {1, "daire", 1, kPairedTurn, true, {"g6_daire_cizgili", "g6_daire_duz", "g6_daire_noktali"}},
      {4, "ucgen", 1, kPairedTurn, false, {"g6_ucgen_noktali"}},
      {9, "ucgen", 1, kPairedTurn, true, {"g6_ucgen_cizgili", "g6_ucgen_duz", "g6_ucgen_noktali"}},
      {3, "ucgen", 1, kPairedTurn, true, {"g6_ucgen_cizgili", "g6_ucgen_duz", "g6_ucgen_noktali"}}},
     {"6-", "8-", "7-", "2-", "5-", "1-", "4-", "9-", "3-"}, false},
    {13, 3, 13, {"Backgrounds/a_kutuphane"},
     {"daire", "kare"}, {"Holders/a_kutu_daire", "Holders/a_kutu_kare"}, {},
     {{8, "daire", 1, 345, false, {"g7_daire_v2"}},
      {5, "daire", 1, 345, false, {"g7_daire_v2"}},
      {1, "daire", 1, 345, false, {"g7_daire_v2"}},
      {2, "daire", 1, 345, false, {"g7_daire_v2"}},
      {6, "kare", 1, 345, false, {"g7_kare_v2"}},
      {4, "kare", 1, 345, false, {"g7_kare_v2"}},
      {3, "kare", 1, 345, false, {"g7_kare_v2"}},
      {7, "kare", 1, 345, false, {"g7_kare_v2"}}},
     {"g7_daire_v2", "g7_kare_v2"}, false},
    {14, 4, 14, {"Backgrounds/a_kutuphane"},
     {}, {}, {},
     {{2, "kalp", 1, 345, false, {"g7_kalp_v3"}},
      {9, "kalp", 1, 345, false, {"g7_kalp_v3"}},
      {4, "kalp", 1, 345, false, {"g7_kalp_v3"}},
      {5, "", 1, 345, false, {"g7_daire_v3", "g7_kare_v3", "g7_ucgen_v3", "g7_yildiz_v3"}},
      {7, "", 1, 345, false, {"g7_daire_v3", "g7_kare_v3", "g7_ucgen_v3", "g7_yildiz_v3"}},
      {8, "", 1, 345, false, {"g7_daire_v3", "g7_kare_v3", "g7_ucgen_v3", "g7_yildiz_v3"}},
      {6, "", 1, 345, false, {"g7_daire_v3", "g7_kare_v3", "g7_ucgen_v3", "g7_yildiz_v3"}},
      {1, "", 1, 345, false, {"g7_daire_v3", "g7_kare_v3", "g7_ucgen_v3", "g7_yildiz_v3"}},
      {3, "", 1, 345, false, {"g7_daire_v3", "g7_kare_v3", "g7_ucgen_v3", "g7_yildiz_v3"}}},
     {}, false},
    {15, 1, 15, {"Backgrounds/a_kutuphane"},
     {"ucgen", "daire"}, {"Holders/a_kutu_ucgen", "Holders/a_kutu_daire"}, {},
     {{5, "ucgen", 1, 345, false, {"g7_ucgen_v2"}},
      {6, "ucgen", 1, 345, true, {"g7_ucgen_v1", "g7_ucgen_v2"}},
      {7, "ucgen", 1, 345, true, {"g7_ucgen_v1", "g7_ucgen_v2"}},
      {2, "ucgen", 1, 345, true, {"g7_ucgen_v1", "g7_ucgen_v2"}},
      {4, "daire", 1, 345, false, {"g7_daire_v1"}},
      {8, "daire", 1, 345, true, {"g7_daire_v1", "g7_daire_v2"}},
      {3, "daire", 1, 345, true, {"g7_daire_v1", "g7_daire_v2"}},
      {1, "daire", 1, 345, true, {"g7_daire_v1", "g7_daire_v2"}}},
     {"5-", "6-", "7-", "2-", "4-", "8-", "3-", "1-"}, false},
    {16, 2, 16, {"Backgrounds/a_kutuphane"},
     {"kare", "daire", "ucgen"}, {"Holders/a_kutu_kare", "Holders/a_kutu_daire", "Holders/a_kutu_ucgen"}, {},
     {{6, "kare", 1, kPairedTurn, false, {"g7_kare_v2"}},
      {8, "kare", 1, kPairedTurn, true, {"g7_kare_v1", "g7_kare_v2"}},
      {7, "kare", 1, kPairedTurn, true, {"g7_kare_v1", "g7_kare_v2"}},
      {2, "daire", 1, kPairedTurn, false, {"g7_daire_v1"}},
      {5, "daire", 1, kPairedTurn, true, {"g7_daire_v1", "g7_daire_v2"}},
      {1, "daire", 1, kPairedTurn, true, {"g7_daire_v1", "g7_daire_v2"}},
      {4, "ucgen", 1, kPairedTurn, true, {"g7_ucgen_v1", "g7_ucgen_v2"}},
      {9, "ucgen", 1, kPairedTurn, true, {"g7_ucgen_v1", "g7_ucgen_v2"}},
      {3, "ucgen", 1, kPairedTurn, true, {"g7_ucgen_v1", "g7_ucgen_v2"}}},
     {"6-", "8-", "7-", "2-", "5-", "1-", "4-", "9-", "3-"}, false},
    {17, 3, 17, {"Backgrounds/a_kutuphane"},
     {"daire", "kare"}, {"Holders/a_kutu_daire", "Holders/a_kutu_kare"}, {},
     {{8, "daire", 1, 345, false, {"g7_daire_v2"}},
      {5, "daire", 1, 345, false, {"g7_daire_v3"}},
      {1, "daire", 1, 345, true, {"g7_daire_v1", "g7_daire_v2", "g7_daire_v3"}},
      {2, "daire", 1, 345, true, {"g7_daire_v1", "g7_daire_v2", "g7_daire_v3"}},
      {6, "kare", 1, 345, false, {"g7_kare_v1"}},
      {4, "kare", 1, 345, true, {"g7_kare_v1", "g7_kare_v2", "g7_kare_v3"}},
      {3, "kare", 1, 345, true, {"g7_kare_v1", "g7_kare_v2", "g7_kare_v3"}},
      {7, "kare", 1, 345, true, {"g7_kare_v1", "g7_kare_v2", "g7_kare_v3"}}},
     {"8-", "5-", "1-", "2-", "6-", "4-", "3-", "7-"}, false},
    {17, 1, 17, {"Backgrounds/a_kutuphane"},
     {"ucgen", "daire"}, {"Holders/a_kutu_ucgen", "Holders/a_kutu_daire"}, {},
     {{5, "ucgen", 1, 345, false, {"g7_ucgen_v2"}},
      {6, "ucgen", 1, 345, true, {"g7_ucgen_v1", "g7_ucgen_v2", "g7_ucgen_v3"}},
      {7, "ucgen", 1, 345, true, {"g7_ucgen_v1", "g7_ucgen_v2", "g7_ucgen_v3"}},
      {2, "ucgen", 1, 345, true, {"g7_ucgen_v1", "g7_ucgen_v2", "g7_ucgen_v3"}},
      {4, "daire", 1, 345, false, {"g7_daire_v1"}},
      {8, "daire", 1, 345, false, {"g7_daire_v3"}},
      {3, "daire", 1, 345, true, {"g7_daire_v1", "g7_daire_v2", "g7_daire_v3"}},
      {1, "daire", 1, 345, true, {"g7_daire_v1", "g7_daire_v2", "g7_daire_v3"}}},
     {"5-", "6-", "7-", "2-", "4-", "8-", "3-", "1-"}, false},
    {18, 4, 18, {"Backgrounds/a_kutuphane"},
     {"kalp", "daire", "kare"}, {"Holders/a_kutu_kalp", "Holders/a_kutu_daire", "Holders/a_kutu_kare"}, {},
     {{2, "kalp", 1, kPairedTurn, false, {"g7_kalp_v3"}},
      {9, "kalp", 1, kPairedTurn, true, {"g7_kalp_v1", "g7_kalp_v2", "g7_kalp_v3"}},
      {4, "kalp", 1, kPairedTurn, true, {"g7_kalp_v1", "g7_kalp_v2", "g7_kalp_v3"}},
      {5, "daire", 1, kPairedTurn, false, {"g7_daire_v1"}},
      {7, "daire", 1, kPairedTurn, true, {"g7_daire_v1", "g7_daire_v2", "g7_daire_v3"}},
      {8, "daire", 1, kPairedTurn, true, {"g7_daire_v1", "g7_daire_v2", "g7_daire_v3"}},
      {6, "kare", 1, kPairedTurn, false, {"g7_kare_v2"}},
      {1, "kare", 1, kPairedTurn, true, {"g7_kare_v1", "g7_kare_v2", "g7_kare_v3"}},
      {3, "kare", 1, kPairedTurn, true, {"g7_kare_v1", "g7_kare_v2", "g7_kare_v3"}}},
     {"2-", "9-", "4-", "5-", "7-", "8-", "6-", "1-", "3-"}, false},
    {19, 1, 19, {"Backgrounds/a_kutuphane"},
     {"ucgen", "daire", "kare"}, {"Holders/a_kutu_ucgen", "Holders/a_kutu_daire", "Holders/a_kutu_kare"}, {},
     {{5, "ucgen", 1, 345, false, {"g5_ucgen_sari"}},
      {9, "ucgen", 1, 345, true, {"g5_ucgen_kirmizi",
       "g5_ucgen_sari", "g5_ucgen_yesil", "g6_ucgen_cizgili", "g6_ucgen_duz", "g6_ucgen_noktali", "g7_ucgen_v1",
       "g7_ucgen_v2", "g7_ucgen_v3"}},
      {6, "ucgen", 1, 345, true, {"g5_ucgen_kirmizi",
       "g5_ucgen_sari", "g5_ucgen_yesil", "g6_ucgen_cizgili", "g6_ucgen_duz", "g6_ucgen_noktali", "g7_ucgen_v1",
       "g7_ucgen_v2", "g7_ucgen_v3"}},
      {7, "daire", 1, 345, false, {"g6_daire_duz"}},
      {2, "daire", 1, 345, true, {"g5_daire_kirmizi",
       "g5_daire_sari", "g5_daire_yesil", "g6_daire_cizgili", "g6_daire_duz", "g6_daire_noktali", "g7_daire_v1",
       "g7_daire_v2", "g7_daire_v3"}},
      {4, "daire", 1, 345, true, {"g5_daire_kirmizi",
       "g5_daire_sari", "g5_daire_yesil", "g6_daire_cizgili", "g6_daire_duz", "g6_daire_noktali", "g7_daire_v1",
       "g7_daire_v2", "g7_daire_v3"}},
      {8, "kare", 1, 345, false, {"g7_kare_v1"}},
      {3, "kare", 1, 345, true, {"g5_kare_kirmizi",
       "g5_kare_sari", "g5_kare_yesil", "g6_kare_cizgili", "g6_kare_duz", "g6_kare_noktali", "g7_kare_v1",
       "g7_kare_v2", "g7_kare_v3"}},
      {1, "kare", 1, 345, true, {"g5_kare_kirmizi",
       "g5_kare_sari", "g5_kare_yesil", "g6_kare_cizgili", "g6_kare_duz", "g6_kare_noktali", "g7_kare_v1",
       "g7_kare_v2", "g7_kare_v3"}}},
     {"5-", "9-", "6-", "7-", "2-", "4-", "8-", "3-", "1-"}, false},
    {20, 2, 20, {"Backgrounds/a_kutuphane"},
     {"kare", "daire", "ucgen"}, {"Holders/a_kutu_kare", "Holders/a_kutu_daire", "Holders/a_kutu_ucgen"}, {},
     {{6, "kare", 1, 15, false, {"g5_kare_sari"}},
      {8, "kare", 1, 15, true, {"g5_kare_kirmizi",
       "g5_kare_sari", "g5_kare_yesil", "g6_kare_cizgili", "g6_kare_duz", "g6_kare_noktali", "g7_kare_v1",
       "g7_kare_v2", "g7_kare_v3"}},
      {7, "kare", 1, 15, true, {"g5_kare_kirmizi",
       "g5_kare_sari", "g5_kare_yesil", "g6_kare_cizgili", "g6_kare_duz", "g6_kare_noktali", "g7_kare_v1",
       "g7_kare_v2", "g7_kare_v3"}},
      {2, "daire", 1, 15, false, {"g6_daire_duz"}},
      {5, "daire", 1, 15, true, {"g5_daire_kirmizi",
       "g5_daire_sari", "g5_daire_yesil", "g6_daire_cizgili", "g6_daire_duz", "g6_daire_noktali", "g7_daire_v1",
       "g7_daire_v2", "g7_daire_v3"}},
      {1, "daire", 1, 15, true, {"g5_daire_kirmizi",
       "g5_daire_sari", "g5_daire_yesil", "g6_daire_cizgili", "g6_daire_duz", "g6_daire_noktali", "g7_daire_v1",
       "g7_daire_v2", "g7_daire_v3"}},
      {4, "ucgen", 1, 15, false, {"g7_ucgen_v1"}},
      {9, "ucgen", 1, 15, true, {"g5_ucgen_kirmizi",
       "g5_ucgen_sari", "g5_ucgen_yesil", "g6_ucgen_cizgili", "g6_ucgen_duz", "g6_ucgen_noktali", "g7_ucgen_v1",
       "g7_ucgen_v2", "g7_ucgen_v3"}},
      {3, "ucgen", 1, 15, true, {"g5_ucgen_kirmizi",
       "g5_ucgen_sari", "g5_ucgen_yesil", "g6_ucgen_cizgili", "g6_ucgen_duz", "g6_ucgen_noktali", "g7_ucgen_v1",
       "g7_ucgen_v2", "g7_ucgen_v3"}}},
     {"6-", "8-", "7-", "2-", "5-", "1-", "4-", "9-", "3-"}, false},
    {500, 3, 500, {"Backgrounds/a_kutuphane"},
     {"daire", "kare", "ucgen"}, {"Holders/a_kutu_daire", "Holders/a_kutu_kare", "Holders/a_kutu_ucgen"}, {},
     {{8, "daire", 1, 345, false, {"g5_daire_sari"}},
      {9, "daire", 1, 345, true, {"g5_daire_kirmizi",
       "g5_daire_sari", "g5_daire_yesil", "g6_daire_cizgili", "g6_daire_duz", "g6_daire_noktali", "g7_daire_v1",
       "g7_daire_v2", "g7_daire_v3"}},
      {5, "daire", 1, 345, true, {"g5_daire_kirmizi",
       "g5_daire_sari", "g5_daire_yesil", "g6_daire_cizgili", "g6_daire_duz", "g6_daire_noktali", "g7_daire_v1",
       "g7_daire_v2", "g7_daire_v3"}},
      {1, "kare", 1, 345, false, {"g6_kare_duz"}},
      {2, "kare", 1, 345, true, {"g5_kare_kirmizi",
       "g5_kare_sari", "g5_kare_yesil", "g6_kare_cizgili", "g6_kare_duz", "g6_kare_noktali", "g7_kare_v1",
       "g7_kare_v2", "g7_kare_v3"}},
      {6, "kare", 1, 345, true, {"g5_kare_kirmizi",
       "g5_kare_sari", "g5_kare_yesil", "g6_kare_cizgili", "g6_kare_duz", "g6_kare_noktali", "g7_kare_v1",
       "g7_kare_v2", "g7_kare_v3"}},
      {4, "ucgen", 1, 345, false, {"g7_ucgen_v1"}},
      {3, "ucgen", 1, 345, true, {"g5_ucgen_kirmizi",
       "g5_ucgen_sari", "g5_ucgen_yesil", "g6_ucgen_cizgili", "g6_ucgen_duz", "g6_ucgen_noktali", "g7_ucgen_v1",
       "g7_ucgen_v2", "g7_ucgen_v3"}},
      {7, "ucgen", 1, 345, true, {"g5_ucgen_kirmizi",
       "g5_ucgen_sari", "g5_ucgen_yesil", "g6_ucgen_cizgili", "g6_ucgen_duz", "g6_ucgen_noktali", "g7_ucgen_v1",
       "g7_ucgen_v2", "g7_ucgen_v3"}}},
     {"8-", "9-", "5-", "1-", "2-", "6-", "4-", "3-", "7-"}, false},};
// clang-format on

// The drawn triple: one drawn B on positions 3-5, one drawn C on 6-8, each
// of a shape of its own; and a paired tilt keeps to one pair.
void expectDrawnAndPaired(World& w, const LevelCase& c) {
  // The length of the case's position list tells which board was built: nine positions mean three
  // bands of three, eight mean two bands of four.
  const bool nine = c.spots.size() == 9;
  eng::Object& layout = nine ? w.nineObjects() : w.eightObjects();
  // The first position speaks for the whole case, since a case in the table uses kPairedTurn at
  // all of its positions or at none. The table cannot name a turn for a single item there, so the
  // turns are judged together.
  if (c.spots[0].turn == kPairedTurn) expectOnePair(turnsOf(layout, nine ? 9 : 8));
  // Only row 14 leaves the shapes of its second and third band open in the table. Its case has
  // nine positions, so the indexes up to 8 used below exist.
  if (c.row != 14) return;
  // Goes from a position in the case to the item standing there through the item number: in the
  // case for order 14, position 3 is Item5 and position 6 is Item6.
  const auto shown = [&](size_t k) {
    return layout.findChild("Item" + std::to_string(c.spots[k].number))->getComponent<game::Item>();
  };
  // The table lets each of these positions show one of four pictures by itself; this ties the band
  // together, so Item7 and Item8 must show the same picture as Item5.
  for (size_t k : {4u, 5u}) EXPECT_EQ(shown(k)->imageName, shown(3)->imageName);
  // The same for the last band: Item1 and Item3 must repeat the picture of Item6.
  for (size_t k : {7u, 8u}) EXPECT_EQ(shown(k)->imageName, shown(6)->imageName);
  // Both bands choose from the same four shapes, so the table alone would accept the same shape
  // twice. One item per band is enough to compare, as the lines above hold the rest of the band to
  // the same picture.
  EXPECT_NE(shown(3)->Properity, shown(6)->Properity);
}

// Runs each stated case through the shared checker, with 3 as the game number that the other tests
// here also give to build. expectDrawnAndPaired goes along as a callback for what a table of
// separate positions cannot say: relations between items.
TEST(ShapeLevelTable, EachOrderShowsItsStatedLevel) {
  // Orders 9, 10 and 17 have two cases each, with seeds that put the third look in different
  // bands. For order 9, seed 3 shows it at position 1 beside the first shape, seed 1 at position 5
  // beside the second.
  for (const LevelCase& c : kShapeCases)
    expectLevelCase(3, c, "ShapeObjects/shapeObjects", {"g5", "g6", "g7"}, "ShapeObjects/Game3/", true,
                    expectDrawnAndPaired);
}

// How the records of a level relate. Pairs fill two bands of four, triples and the cross group
// three bands of three. Matched and drawn families repeat one record through a band, with one look
// for the whole level. Two-look and three-look families fix some positions and fill the rest with
// the band's shape in an allowed look. A two-look triple fixes no record in its third band. The
// cross group takes its three leading records from three different groups.
enum class Family {
  MatchedPair,
  MatchedTriple,
  DrawnTriple,
  TwoLookPair,
  TwoLookTriple,
  ThreeLookPair,
  ThreeLookTriple,
  CrossGroup
};
// First gives the whole board one turn, chosen by the number of the item at position 0. Paired
// mixes two turns, of which a single build may happen to show only one.
enum class Tilt { First, Paired };
// Which lines the build must write: none at all, the names of the first two records, one fixed
// word, a line per item, or a three-line summary followed by two lines per item.
enum class Log { None, NamesAB, Test, PerItem, SummaryTwoPerItem };

// One row of expectations for checkShapeLevel. It holds only what is true for all seeds of that
// order; the picture of a given seed belongs in kShapeCases.
struct Level {
  // The group that all items of the level come from, fillers included. It also decides, through
  // lookOf, which field of a record counts as its look.
  const char* group;
  // True for nine items in three bands with three boxes, false for eight items in two bands with
  // two boxes. It must agree with the family, as triples read position 6 as the start of a third
  // band.
  bool nine;
  // Selects which relations between the leading records, and which limits on the fillers, are
  // checked.
  Family family;
  // Decides between an exact comparison of the turns and the looser test for one pair.
  Tilt tilt;
  // The log is compared as a whole, so extra, absent or reordered lines fail too.
  Log log;
};

// The shape game's level table, orders 1 to 18, then the endless row.
const Level kLevels[] = {
    {"g5", false, Family::MatchedPair, Tilt::First, Log::NamesAB},
    {"g6", false, Family::MatchedPair, Tilt::First, Log::Test},
    {"g5", true, Family::MatchedTriple, Tilt::First, Log::None},
    {"g6", true, Family::MatchedTriple, Tilt::First, Log::None},
    {"g5", false, Family::TwoLookPair, Tilt::First, Log::PerItem},
    {"g6", false, Family::TwoLookPair, Tilt::First, Log::PerItem},
    {"g5", true, Family::TwoLookTriple, Tilt::First, Log::PerItem},
    {"g6", true, Family::TwoLookTriple, Tilt::First, Log::PerItem},
    {"g5", false, Family::ThreeLookPair, Tilt::First, Log::PerItem},
    {"g6", false, Family::ThreeLookPair, Tilt::First, Log::SummaryTwoPerItem},
    {"g5", true, Family::ThreeLookTriple, Tilt::Paired, Log::PerItem},
    {"g6", true, Family::ThreeLookTriple, Tilt::Paired, Log::PerItem},
    {"g7", false, Family::MatchedPair, Tilt::First, Log::NamesAB},
    {"g7", true, Family::DrawnTriple, Tilt::First, Log::None},
    {"g7", false, Family::TwoLookPair, Tilt::First, Log::PerItem},
    {"g7", true, Family::TwoLookTriple, Tilt::Paired, Log::PerItem},
    {"g7", false, Family::ThreeLookPair, Tilt::First, Log::PerItem},
    {"g7", true, Family::ThreeLookTriple, Tilt::Paired, Log::PerItem},
};
// Stands for order 19 and all later ones. Its group field is not compared with anything, because
// the cross-group branch of checkShapeLevel names the three groups itself.
const Level kEndless = {"", true, Family::CrossGroup, Tilt::First, Log::PerItem};

// The first-number tilt: the turn of every item by the first item number.
const int kFirstNumberTurn[] = {0, 345, 15, 0, 345, 15, 0, 345, 15};  // numbers 1 to 9

// The one property that tells records of the same shape apart inside a group: the pattern in g6,
// the version in g7 and the color otherwise. For g6_daire_noktali the look is noktali. Comparing
// looks is only meaningful between records of the same group.
std::string lookOf(const std::string& group, const ObjectItem& r) {
  if (group == "g6") return r.pattern;
  if (group == "g7") return r.version;
  return r.color;
}

// What one built shape level of order `order` (from 1) promises whatever
// its draws give: the group, the family's records where they show and the
// conditions they meet, fillers of the band's shape with an allowed look,
// the tilt, the boxes and the row's log lines.
void checkShapeLevel(World& w, int order, const std::vector<std::string>& log) {
  // Orders count from 1 and the table from 0, so order 1 reads entry 0 and order 18 reads entry
  // 17, the last. From 19 on the endless row is used. An order below 1 has no entry and must not
  // be passed.
  const Level& L = order >= 19 ? kEndless : kLevels[order - 1];
  const bool nine = L.nine;
  // Declared before the items and kept for the whole function, because the record pointers of the
  // items are used down to the log check.
  Catalogue cat("ShapeObjects/shapeObjects", {"g5", "g6", "g7"});
  // Indexed by position in the level, not by item number: in the case for order 1 with seed 1,
  // entry 0 is Item5. The band arithmetic and the expected log below both depend on this order.
  const std::vector<Placed> items = placedItems(w, nine, cat);
  // A fatal check, because positions up to 6 are read below by fixed index. It leaves only this
  // function; the calling test goes on.
  ASSERT_EQ(items.size(), nine ? 9u : 8u);
  // Fatal as well, since nearly all that follows reads through the record pointers.
  for (const auto& p : items) ASSERT_NE(p.record, nullptr);
  EXPECT_EQ(w.background(), "Backgrounds/a_kutuphane");

  const std::string group = L.group;
  // Binds the row's group, so the comparisons below read the same for color, pattern and version
  // levels.
  const auto look = [&](const ObjectItem& r) { return lookOf(group, r); };
  // Position 0 holds the leading record A in all families, not a filler, so the other records are
  // judged against it.
  const ObjectItem& a = *items[0].record;
  // Set in both branches below, as the box keys and two of the log kinds need it afterwards.
  const ObjectItem* b = nullptr;
  // Stays empty on a board of eight, where no band and no box reads it.
  std::string thirdShape;  // the third box's shape

  // The endless level is handled apart because its items come from several groups, so there is no
  // single kind of look to compare.
  if (L.family == Family::CrossGroup) {
    // Bands of three start at positions 0, 3 and 6, where the leading records stand.
    b = items[3].record;
    const ObjectItem* c = items[6].record;
    EXPECT_EQ(a.group, "g5");
    EXPECT_EQ(b->group, "g6");
    EXPECT_EQ(c->group, "g7");
    // Together with the next check this makes the three shapes differ pairwise, so that no two
    // boxes ask for the same one.
    EXPECT_NE(b->shape, a.shape);
    EXPECT_TRUE(c->shape != a.shape && c->shape != b->shape) << c->name;
    // k - k % 3 is the first position of the band: 7 gives 6, and 5 gives 3. Only the shape is
    // compared, because a filler here may come from any of the three groups.
    for (size_t k = 0; k < 9; ++k)
      EXPECT_EQ(items[k].record->shape, items[k - k % 3].record->shape) << "position " << k;
    thirdShape = c->shape;
  } else {
    // Outside the endless row fillers are held to the row's group as well, not only the leading
    // records.
    for (const auto& p : items) EXPECT_EQ(p.record->group, group) << "Item" << p.number;
    // B opens the second band, which starts at position 3 with bands of three and at position 4
    // with bands of four.
    b = items[nine ? 3 : 4].record;
    EXPECT_NE(b->shape, a.shape);
    // These families vary the shape only; in the rest the look of B has to differ from that of A.
    const bool sameLook =
        L.family == Family::MatchedPair || L.family == Family::MatchedTriple || L.family == Family::DrawnTriple;
    // Comparing the two truth values checks both directions at once: a matched level fails when
    // the looks differ, a two-look or three-look level fails when they are equal.
    EXPECT_EQ(look(*b) == look(a), sameLook) << b->name;
    // The looks a filler may have. For order 5 with seed 1 these are the colors of g5_ucgen_sari
    // and g5_daire_kirmizi. Where A and B share their look, the set holds one entry.
    std::set<std::string> looks = {look(a), look(*b)};
    bool anyLook = false;  // a three-look pair's C, with the third look, is not always shown
    // Adds what is particular to the third band or the third look. This has to come before the
    // loop over the positions, which reads thirdShape, looks and anyLook.
    switch (L.family) {
      case Family::MatchedTriple:
      case Family::DrawnTriple:
      case Family::ThreeLookTriple: {
        // C opens the third band in these three families, so its record can be read directly from
        // position 6.
        const ObjectItem* c = items[6].record;
        thirdShape = c->shape;
        EXPECT_TRUE(c->shape != a.shape && c->shape != b->shape) << c->name;
        if (L.family == Family::ThreeLookTriple) {
          // The third look must be new compared with both others; otherwise the level would show
          // only two.
          EXPECT_TRUE(look(*c) != look(a) && look(*c) != look(*b)) << c->name;
          // Widens the allowed set to three looks, so fillers in any band may carry C's look as
          // well.
          looks.insert(look(*c));
        } else {
          // A matched or drawn triple keeps one look throughout; in order 14 all possible pictures
          // are of the v3 kind.
          EXPECT_EQ(look(*c), look(a)) << c->name;
        }
        break;
      }
      case Family::TwoLookTriple:
        // The third band of a two-look triple is all fillers, as with Item4, Item3 and Item7 in
        // order 7, so position 6 gives a dependable shape but no fixed look. Its look is tested in
        // the loop below.
        thirdShape = items[6].record->shape;
        EXPECT_TRUE(thirdShape != a.shape && thirdShape != b->shape) << thirdShape;
        break;
      // With two bands, C shares the shape of A or of B and sits beside one of them, so its
      // position is not known here. The filler look check is dropped instead of guessing the third
      // look.
      case Family::ThreeLookPair: anyLook = true; break;
      // The two remaining pairs need nothing more: A and B already give both shapes and all
      // allowed looks.
      default: break;
    }
    for (size_t k = 0; k < items.size(); ++k) {
      SCOPED_TRACE("position " + std::to_string(k));
      const ObjectItem& shown = *items[k].record;
      // Position 7 falls in band 2 on a board of nine (7 / 3) but in band 1 on a board of eight (7
      // / 4).
      const size_t band = nine ? k / 3 : k / 4;
      // Band 2 can only come up with nine items, where the switch above has set thirdShape.
      EXPECT_EQ(shown.shape, band == 0 ? a.shape : band == 1 ? b->shape : thirdShape);
      switch (L.family) {
        case Family::MatchedPair:
        case Family::MatchedTriple:
        // Matched bands repeat one record, so names are compared with the first item of the band:
        // position 5 looks back to 3 on a board of nine and to 4 on a board of eight.
        case Family::DrawnTriple: EXPECT_EQ(shown.name, items[k - k % (nine ? 3 : 4)].record->name); break;
        default:
          // Applies to both two-look families and the three-look triple. The leading records pass
          // by construction, so this is in effect a test of the fillers.
          if (!anyLook) {
            EXPECT_TRUE(looks.count(look(shown))) << shown.name << " has a look outside the level's";
          }
          break;
      }
    }
  }

  // From here on the checks apply to all rows, endless or not.
  for (const auto& p : items) {
    // The item's own key has to agree with the picture it shows, as the boxes below are described
    // by shape too.
    EXPECT_EQ(p.item->Properity, p.record->shape);
    EXPECT_EQ(p.object->localScale(), eng::Vec3(1, 1, 1));
  }
  // The count follows the board, so that the lookup by item name does not run past Item8 on the
  // smaller one.
  const std::set<int> turns = turnsOf(nine ? w.nineObjects() : w.eightObjects(), nine ? 9 : 8);
  if (L.tilt == Tilt::First) {
    // Set equality demands that the whole board has this one turn. If the first item is Item5,
    // entry 4 gives 345; if it is Item6, entry 5 gives 15. Item numbers start at 1, hence the
    // subtraction.
    EXPECT_EQ(turns, std::set<int>{kFirstNumberTurn[items[0].number - 1]});
  } else {
    // A single build may show only one turn of its pair, so this accepts it; the test over many
    // seeds below makes sure that all three pairs occur.
    expectOnePair(turns);
  }

  // The boxes stand in the order of the bands, so key i belongs to box i in the loop below.
  std::vector<std::string> keys = {a.shape, b->shape};
  // Only a board of nine has a third box; pushing the key on the smaller board would make the loop
  // ask for one too many.
  if (nine) keys.push_back(thirdShape);
  expectHandOver(w, nine, keys, "ShapeObjects/Game3/");
  eng::Object& set = nine ? w.nineHolders() : w.eightHolders();
  for (size_t i = 0; i < keys.size(); ++i) {
    eng::Object& h = *set.child(i);
    // The box has two renderers with the same picture: its own, which is switched off, and that of
    // its first child. Both paths are checked, because the disabled one must still name the
    // picture.
    auto* own = h.getComponent<eng::SpriteRenderer>();
    EXPECT_FALSE(own->enabled()) << "the box's own renderer is off";
    EXPECT_EQ(own->spritePath(), "Holders/a_kutu_" + keys[i]);
    EXPECT_EQ(h.child(0)->getComponent<eng::SpriteRenderer>()->spritePath(), "Holders/a_kutu_" + keys[i]);
  }

  // Starts empty and stays so for Log::None, which therefore demands an empty log rather than
  // skipping the check.
  std::vector<std::string> expected;
  switch (L.log) {
    // The first band's record comes first: order 1 with seed 1 gives g5_ucgen_sari and then
    // g5_daire_sari.
    case Log::NamesAB: expected = {a.name, b->name}; break;
    case Log::Test: expected = {"TEST"}; break;
    case Log::PerItem:
      // Follows the positions, not the numbers: order 5 with seed 1 expects 5-, 6-, 7-, 2- and so
      // on.
      for (const auto& p : items) expected.push_back(std::to_string(p.number) + "-");
      break;
    case Log::SummaryTwoPerItem: {
      // C's pattern differs from A's and B's: of the three, the one left.
      std::set<std::string> third = {"duz", "cizgili", "noktali"};
      // Taking out the patterns of A and B leaves that of C. With noktali and duz, as in order 10
      // with seed 77, cizgili remains. This avoids having to find C among the shown items.
      third.erase(a.pattern);
      third.erase(b->pattern);
      // Fatal, because the next line reads the one element left. Two equal patterns, or one
      // outside the three names, would leave two or more.
      ASSERT_EQ(third.size(), 1u);
      // The three summary lines come before all item lines, so this row expects 3 + 2 * 8 = 19
      // lines.
      expected = {"SH1: " + a.pattern, "SH2: " + b->pattern, "SH3: " + *third.begin()};
      // Each item adds its number line and then its name, such as 6- followed by Item6, before the
      // next item begins.
      for (const auto& p : items) {
        expected.push_back(std::to_string(p.number) + "-");
        expected.push_back("Item" + std::to_string(p.number));
      }
      break;
    }
    case Log::None: break;
  }
  // Compares content, count and order in one step.
  EXPECT_EQ(log, expected);
}

// Order 500 is a cross-group triple too; no order is redirected.
TEST(ShapeLevelsEndless, FarOrdersBuildTheCrossGroupTriple) {
  // Two seeds give two separate builds of the same far order.
  for (unsigned long long seed : {4ull, 9ull}) {
    // The checks sit in a shared function, so a failure there would not by itself tell which seed
    // caused it.
    SCOPED_TRACE("seed " + std::to_string(seed));
    // A new World for each seed keeps the scene and log of one build out of the next.
    World w(seed);
    w.build(3, 500);
    // Any order from 19 up is judged by the endless row, so 500 has to meet the same promises as
    // 19.
    checkShapeLevel(w, 500, w.levelLog());
  }
}

// Over many seeds the paired tilt shows every pair, never one angle twice in a pair.
TEST(ShapeLevelsTilt, PairedTiltDrawsEveryPair) {
  // Gathers the distinct pairs seen; repeated ones collapse.
  std::set<std::set<int>> pairs;
  // The seeds are fixed numbers, so a run can be repeated with the same sequence of builds.
  for (unsigned long long seed = 1; seed <= 60; ++seed) {
    World w(seed);
    // Order 11 is the first row of the table with the paired tilt, and it has nine items, which
    // the lookup below counts on.
    w.build(3, 11);
    const std::set<int> turns = turnsOf(w.nineObjects(), 9);
    expectOnePair(turns);
    // A build that shows a single turn is left out, because it does not tell its pair: {0} fits
    // both {0, 15} and {0, 345}.
    if (turns.size() == 2) pairs.insert(turns);
  }
  // Equality asks for all three pairs and nothing else. The extra parentheses keep the
  // preprocessor from splitting the braces at their commas into separate macro arguments.
  EXPECT_EQ(pairs, (std::set<std::set<int>>{{0, 15}, {0, 345}, {15, 345}}));
}

}  // namespace

// The shape game's row of the every-order table: no replay, orders from 19
// on build the endless cross-group row.
const levels_test::GameLevels& levels_test::shapeLevels() {
  // Built once, on the first call. The 18 is the number of rows in kLevels; adding a row means
  // changing it together with the limit of 19, which stands both in the item count below and in
  // checkShapeLevel. That item count must pick its row in the same way as the checker.
  static const GameLevels g{"shape", 3, 18, 0, 0, checkShapeLevel, [](int order) -> size_t {
                              return (order >= 19 ? kEndless : kLevels[order - 1]).nine ? 9 : 8;
                            }};
  // A reference to the static object stays valid after the return, so callers may keep it.
  return g;
}
