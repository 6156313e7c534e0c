// Every order from -1 to 25 of each of the three games, with several seeds on
// the stand-in scene and on the shipped one: orders up to 0 build nothing,
// table orders build their row of the game's level table, later orders
// replay a drawn row (or build the endless row). The rows themselves are
// checked beside each game's table.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "level_test_support.h"

namespace {

using namespace levels_test;

const GameLevels& levelsOf(int game) { return game == 1 ? colourLevels() : game == 2 ? sizeLevels() : shapeLevels(); }

class EveryOrder : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(EveryOrder, BuildsItsTableRow) {
  const auto [game, order] = GetParam();
  const GameLevels& g = levelsOf(game);
  for (auto [source, seed] : kRuns) {
    SCOPED_TRACE(std::string(g.name) + " game, order " + std::to_string(order) + " seed " + std::to_string(seed) +
                 " on the " + sourceName(source));
    World w(seed, source);
    ASSERT_TRUE(w.loaded());
    const std::string bgBefore = w.background();
    w.build(g.game, order);
    std::vector<std::string> log = w.levelLog();
    if (order <= 0) {
      expectNothingBuilt(w, bgBefore);
      continue;
    }
    int row = order;
    if (g.replayLo > 0 && order > g.tableRows) {
      row = takeReplayedOrder(log, g.replayLo, g.replayHi);
      if (row == 0) continue;
    }
    g.check(w, row, log);
    EXPECT_EQ(w.controller().myItemValues.size(), g.itemCount(row));
  }
}

INSTANTIATE_TEST_SUITE_P(Games, EveryOrder, ::testing::Combine(::testing::Values(1, 2, 3), ::testing::Range(-1, 26)),
                         [](const auto& info) {
                           const int order = std::get<1>(info.param);
                           return std::string(levelsOf(std::get<0>(info.param)).name) + "_" +
                                  (order < 0 ? "minus" + std::to_string(-order) : "order" + std::to_string(order));
                         });

}  // namespace
