// The whole program playing itself: `kidsort --autoplay` drives the game scene
// through the input layer only, as a child would, for each of the three games;
// from a plain start it walks through the whole application.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

using e2e::lines;

// A run of the real game; what it writes on stderr stays out of the way.
e2e::Run runProgram(const fs::path& dir, std::vector<std::string> args) {
  args.insert(args.begin(), {"--assets", e2e::assets()});
  return e2e::run(args, dir);
}

// key -> value (as text) of the saved preference database.
std::map<std::string, std::string> savedKeys(const fs::path& db) {
  std::map<std::string, std::string> m;
  for (const auto& k : e2e::savedKeys(db)) m[k.key] = k.value;
  return m;
}

class AutoplayRun : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("kidsort_autoplay_" + std::to_string(::getpid()) + "_" + std::to_string(GetParam()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_P(AutoplayRun, ThirtyLevelsEndWithAToyAtTheSecond) {
  const int type = GetParam();
  fs::path logFile = dir / "run.log";
  e2e::Run r =
      runProgram(dir, {"--headless", "--scene", "3", "--set", "game_type=" + std::to_string(type), "--autoplay", "30",
                       "--seed", "4242", "--data-dir", dir.string(), "--log", logFile.string()});
  ASSERT_EQ(r.status, 0) << r.out;

  // One line per finished level, in order, each the next level of the same game.
  std::regex levelLine(R"(level (\d+): game (\d+) order (\d+) frames (\d+) wrong (\d+) toy (yes|no))");
  std::vector<std::smatch> levels;
  std::vector<std::string> out = lines(r.out);
  int wrong = 0;
  std::vector<int> toys;
  for (const auto& l : out) {
    std::smatch m;
    if (!std::regex_match(l, m, levelLine)) continue;
    int n = std::stoi(m[1]);
    EXPECT_EQ(n, int(levels.size()) + 1) << l;
    EXPECT_EQ(std::stoi(m[2]), type) << l;
    EXPECT_EQ(std::stoi(m[3]), n) << l << ": the level order advances by one per level";
    wrong += std::stoi(m[5]);
    if (m[6] == "yes") toys.push_back(n);
    levels.push_back(m);
  }
  ASSERT_EQ(levels.size(), 30u) << r.out;
  ASSERT_FALSE(toys.empty());
  EXPECT_EQ(toys.front(), 2) << "the first toy comes at the second level end";
  for (size_t i = 1; i < toys.size(); ++i) {
    EXPECT_GE(toys[i] - toys[i - 1], 2);
    EXPECT_LE(toys[i] - toys[i - 1], 4);
  }
  EXPECT_GT(wrong, 0) << "the driver also makes mistakes, as children do";
  EXPECT_NE(r.out.find("autoplay: 30 of 30 levels finished"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("frame work: mean"), std::string::npos) << r.out;

  // What the log saw: every level faded out and went on, wrong drops were refused.
  std::vector<std::string> log = lines(e2e::readFile(logFile));
  auto count = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
  EXPECT_EQ(count("CONT"), 30);
  EXPECT_EQ(count("WAIT: 1"), 30);
  EXPECT_GT(count("BLOCK"), 0);

  // Saved: each toy won holds 1, the new-toy flag is up; the level orders
  // last one run only and are gone after the quit.
  std::map<std::string, std::string> keys = savedKeys(dir / "prefs.sqlite");
  ASSERT_FALSE(keys.empty()) << "no preference database in " << dir;
  EXPECT_EQ(keys["game_type"], std::to_string(type));
  EXPECT_EQ(keys["NewToy"], "1");
  int wonKeys = 0;
  for (const auto& [k, v] : keys)
    if (k.rfind("a_toy_", 0) == 0 && k.find('_', 6) == std::string::npos) {
      EXPECT_EQ(v, "1") << k;
      ++wonKeys;
    }
  EXPECT_GE(wonKeys, 1);
  EXPECT_LE(wonKeys, int(toys.size()));
  EXPECT_EQ(keys.count("game_order_" + std::to_string(type)), 0u);
}

INSTANTIATE_TEST_SUITE_P(Games, AutoplayRun, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "type" + std::to_string(info.param); });

TEST(Autoplay, GivesUpWithAClearLineWhenNoLevelCanEnd) {
  fs::path dir = fs::temp_directory_path() / ("kidsort_autoplay_stuck_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // With no game type stored nothing is built, so no level can ever be played.
  e2e::Run r = runProgram(dir, {"--headless", "--scene", "3", "--autoplay", "2", "--seed", "1", "--frames", "40000",
                                "--data-dir", dir.string()});
  EXPECT_NE(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("autoplay: giving up"), std::string::npos) << r.out;
  fs::remove_all(dir);
}

// From a plain start: the splash, the menu, each game in turn with a few
// levels, back to the menu between them, and the run ends in the menu.
TEST(Autoplay, APlainStartWalksThroughTheWholeApplication) {
  fs::path dir = fs::temp_directory_path() / ("kidsort_autoplay_app_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  e2e::Run r = runProgram(dir, {"--headless", "--autoplay", "12", "--seed", "77", "--data-dir", dir.string()});
  ASSERT_EQ(r.status, 0) << r.out;

  std::regex sceneLine(R"(scene (\d+): ([a-z' ]+) \(frame \d+\))");
  std::regex levelLine(R"(level (\d+): game (\d+) order (\d+) .*)");
  std::vector<int> scenes;
  std::vector<int> gameOfVisit;  // the game type played in each visit of the game scene
  std::map<int, int> lastOrder;
  int levels = 0;
  for (const auto& l : lines(r.out)) {
    std::smatch m;
    if (std::regex_match(l, m, sceneLine)) {
      scenes.push_back(std::stoi(m[1]));
      if (scenes.back() == 3) gameOfVisit.push_back(0);
    } else if (std::regex_match(l, m, levelLine)) {
      ++levels;
      ASSERT_FALSE(gameOfVisit.empty()) << l;
      const int type = std::stoi(m[2]), order = std::stoi(m[3]);
      if (gameOfVisit.back() == 0) gameOfVisit.back() = type;
      EXPECT_EQ(type, gameOfVisit.back()) << l << ": one game per visit";
      EXPECT_EQ(order, lastOrder[type] + 1) << l << ": each game goes on where it was left in this run";
      lastOrder[type] = order;
    }
  }
  ASSERT_GE(scenes.size(), 4u) << r.out;
  EXPECT_EQ(scenes[0], 0) << "a plain start opens the splash";
  EXPECT_EQ(scenes[1], 1);
  EXPECT_EQ(scenes.back(), 1) << "the run ends in the menu";
  for (size_t i = 1; i < scenes.size(); ++i) {
    if (scenes[i] != 1) {
      EXPECT_EQ(scenes[i - 1], 1) << "every scene is reached from the menu";
    }
  }
  EXPECT_EQ(levels, 12);
  ASSERT_GE(gameOfVisit.size(), 3u) << r.out;
  EXPECT_EQ(std::vector<int>(gameOfVisit.begin(), gameOfVisit.begin() + 3), (std::vector<int>{1, 2, 3}))
      << "the games in turn";
  EXPECT_NE(r.out.find("autoplay: 12 of 12 levels finished"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("frame work in the menu: mean"), std::string::npos) << r.out;

  std::map<std::string, std::string> keys = savedKeys(dir / "prefs.sqlite");
  EXPECT_EQ(keys["character"], "lumbo");
  for (const char* k : {"game_order_1", "game_order_2", "game_order_3"}) EXPECT_EQ(keys.count(k), 0u) << k;
  fs::remove_all(dir);
}

}  // namespace

// A day's play time of one minute: the whole application is played until the
// limit, the level under way finishes, and the run ends in the menu's
// goodbye; no game opens after the limit's line, and the time is saved.
TEST(AutoplayPlayLimit, AWholeRunEndsInTheGoodbyeAndOpensNoGameAfterTheLimit) {
  const fs::path dir = fs::temp_directory_path() / ("kidsort_autoplay_limit_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path logFile = dir / "run.log", dump = dir / "state.json";
  e2e::Run r = runProgram(
      dir, {"--headless", "--autoplay", "40", "--seed", "5", "--data-dir", dir.string(), "--set", "play_limit_min=1",
            "--today", "2027-01-06", "--log", logFile.string(), "--dump-state", dump.string()});
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> out = lines(r.out);
  const auto goodbye = std::find_if(
      out.begin(), out.end(), [](const std::string& l) { return l.rfind("autoplay: the menu says goodbye", 0) == 0; });
  ASSERT_NE(goodbye, out.end()) << r.out;
  for (auto l = goodbye; l != out.end(); ++l) EXPECT_EQ(l->find("scene 3"), std::string::npos) << *l;
  EXPECT_NE(r.out.find("autoplay: the day's play time ran out; the run ended in the menu's goodbye"),
            std::string::npos);

  // The limit's line once, and after it a level end but never the next level.
  const std::vector<std::string> log = lines(e2e::readFile(logFile));
  const auto limit = std::find(log.begin(), log.end(), "PLAYTIME: limit of 1 min reached");
  ASSERT_NE(limit, log.end());
  EXPECT_EQ(std::count(log.begin(), log.end(), "PLAYTIME: limit of 1 min reached"), 1);
  EXPECT_EQ(std::find(limit, log.end(), "CONT"), log.end()) << "no level was built after the limit";

  const std::string state = e2e::readFile(dump);
  EXPECT_NE(state.find("\"scene\": 1"), std::string::npos);
  const auto saved = savedKeys(dir / "prefs.sqlite");
  ASSERT_TRUE(saved.count("play_today_s"));
  EXPECT_GE(std::stoi(saved.at("play_today_s")), 60);
  EXPECT_EQ(saved.at("play_day"), "2027-01-06");
  fs::remove_all(dir);
}

// "Continue where we left off": the level orders outlive a quit of the real
// program only when a parent chose it; the next start resumes there.
TEST(AutoplayKeepLevels, TheLevelOrderOutlivesAQuitOnlyWhenKept) {
  for (int keep : {0, 1}) {
    SCOPED_TRACE(keep);
    const fs::path dir =
        fs::temp_directory_path() / ("kidsort_keep_levels_" + std::to_string(::getpid()) + "_" + std::to_string(keep));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::vector<std::string> args = {"--headless",
                                           "--scene",
                                           "3",
                                           "--set",
                                           "game_type=2",
                                           "--autoplay",
                                           "2",
                                           "--seed",
                                           "9",
                                           "--data-dir",
                                           dir.string(),
                                           "--set",
                                           "keep_levels=" + std::to_string(keep)};
    e2e::Run first = runProgram(dir, args);
    ASSERT_EQ(first.status, 0) << first.out;
    auto saved = savedKeys(dir / "prefs.sqlite");
    EXPECT_EQ(saved.count("game_order_2"), keep == 1 ? 1u : 0u);
    if (keep == 1) {
      EXPECT_EQ(saved["game_order_2"], "3");
      e2e::Run second = runProgram(dir, args);
      ASSERT_EQ(second.status, 0) << second.out;
      EXPECT_NE(second.out.find("level 1: game 2 order 3 "), std::string::npos) << second.out;
    }
    EXPECT_EQ(savedKeys(dir / "prefs.sqlite")["level_best_2"], keep == 1 ? "4" : "2");
    fs::remove_all(dir);
  }
}
