// The play state several components share (class-wide fields) belongs to one
// run: a new engine starts with every one of them at its initial value,
// whatever the last run left behind.

#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/engine.h"
#include "game/playfield/drag_drop.h"
#include "game/playfield/tutorial.h"
#include "game/register.h"

namespace {

TEST(SharedPlayState, EveryNewEngineStartsClean) {
  using game::DragDrop;
  using game::Tutorial;
  game::registerGameComponents(eng::Registry::instance());
  DragDrop::DragFlag = true;
  DragDrop::TouchPosition = {1, 2, 3};
  DragDrop::Score = 4;
  DragDrop::MaxScore = 9;
  Tutorial::TutorialFlag = true;
  Tutorial::RandomItemNum = 2;
  Tutorial::RandomValue1 = 5;
  Tutorial::RandomValue2 = 6;
  Tutorial::RandomValue3 = 7;

  eng::EngineConfig cfg;
  cfg.headless = true;
  cfg.render = false;
  cfg.memoryPrefs = true;
  eng::Engine engine(cfg);

  EXPECT_FALSE(DragDrop::DragFlag);
  EXPECT_EQ(DragDrop::TouchPosition.x, 0);
  EXPECT_EQ(DragDrop::TouchPosition.y, 0);
  EXPECT_EQ(DragDrop::TouchPosition.z, 0);
  EXPECT_EQ(DragDrop::Score, 0);
  EXPECT_EQ(DragDrop::MaxScore, 0);
  EXPECT_FALSE(Tutorial::TutorialFlag);
  EXPECT_EQ(Tutorial::RandomItemNum, 0);
  EXPECT_EQ(Tutorial::RandomValue1, 0);
  EXPECT_EQ(Tutorial::RandomValue2, 0);
  EXPECT_EQ(Tutorial::RandomValue3, 0);
}

}  // namespace
