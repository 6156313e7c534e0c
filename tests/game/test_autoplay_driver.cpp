// The autoplay driver on an engine its caller holds: it plays that engine's
// levels, and once it is gone the engine runs on without it.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/registry.h"
#include "engine/data/prefs.h"
#include "engine/engine.h"
#include "game/autoplay/autoplay.h"
#include "game/register.h"
#include "game/scene_numbers.h"
#include "headless_config.h"

namespace {

class AutoplayDriver : public ::testing::Test {
 protected:
  AutoplayDriver() : engine_((game::registerGameComponents(eng::Registry::instance()), test_paths::headlessConfig(3))) {
    engine_.prefs().setInt("game_type", 1);
  }
  void SetUp() override { ASSERT_TRUE(engine_.loadSceneNow(game::kGameScene)); }

  // Steps `frames` frames (fewer once the run quits) and returns what was printed.
  std::string play(long long frames) {
    ::testing::internal::CaptureStdout();
    for (long long f = 0; f < frames && !engine_.quitting(); ++f) engine_.step();
    return ::testing::internal::GetCapturedStdout();
  }

  eng::Engine engine_;
};

TEST_F(AutoplayDriver, PlaysTheLevelsAskedForAndQuits) {
  game::Autoplay autoplay(engine_, 2);
  const std::string out = play(20000);
  EXPECT_TRUE(engine_.quitting());
  EXPECT_NE(out.find("level 1: game 1"), std::string::npos) << out;
  EXPECT_NE(out.find("level 2: game 1"), std::string::npos) << out;
  EXPECT_EQ(out.find("level 3:"), std::string::npos) << out;
  EXPECT_EQ(autoplay.exitStatus(), 0);
}

// The driver is the engine's frame hook while it lives: a driver gone in the
// middle of a level must leave no hook behind that would play on (or read
// the freed driver) in the frames after.
TEST_F(AutoplayDriver, AGoneDriverPlaysNoMore) {
  {
    game::Autoplay autoplay(engine_, 5);
    const std::string begun = play(120);
    EXPECT_NE(begun.find("scene 3: game"), std::string::npos) << begun;
  }
  const std::string after = play(6000);
  EXPECT_FALSE(engine_.quitting());
  EXPECT_EQ(after.find("level "), std::string::npos) << after;
}

}  // namespace
