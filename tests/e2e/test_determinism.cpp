// A seeded run is reproducible: the same command line gives byte-identical
// logs and state dumps, for each of the three games. Anything that reads a
// clock, an address or an unseeded source into the game's choices breaks it.

#include <gtest/gtest.h>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  std::string log, dump;
};

class Determinism : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("kidsort_determinism_" + std::to_string(getpid()) + "_" + std::to_string(GetParam()));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // One autoplay run on a fresh data folder (always the same path, so any
  // line naming it reads the same).
  Outcome play() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path log = dir / "run.log", dump = dir / "state.json";
    e2e::Run r = e2e::run({"--headless", "--assets", e2e::assets(), "--data-dir", (dir / "data").string(), "--scene",
                           "3", "--set", "game_type=" + std::to_string(GetParam()), "--seed", "2718", "--autoplay", "5",
                           "--log", log.string(), "--dump-state", dump.string()},
                          dir);
    EXPECT_EQ(r.status, 0) << r.err;
    return {e2e::readFile(log), e2e::readFile(dump)};
  }

  fs::path dir;
};

TEST_P(Determinism, SameSeedSameLogAndDump) {
  Outcome first = play();
  Outcome second = play();
  ASSERT_FALSE(first.log.empty());
  ASSERT_FALSE(first.dump.empty());
  EXPECT_TRUE(first.log == second.log) << "the two logs differ";
  EXPECT_TRUE(first.dump == second.dump) << "the two state dumps differ";
}

INSTANTIATE_TEST_SUITE_P(Games, Determinism, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "game" + std::to_string(info.param); });

}  // namespace
