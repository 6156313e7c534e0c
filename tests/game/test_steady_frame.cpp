// A steady frame of the game scene (a level laid out, the child idle, the
// items swinging) allocates nothing on the heap: the engine keeps its
// per-frame lists, so a long play never churns memory.

#include "../alloc_counter.h"
#include "game_scene_fixture.h"

namespace kidsort_test {
namespace {

class SteadyFrame : public GameScene {};

TEST_F(SteadyFrame, AnIdleGameFrameAllocatesNothing) {
  for (int type : {1, 2, 3}) {
    load(type);
    step(30);  // the level's fade and first swings are under way
    long long worst = 0;
    for (int frame = 0; frame < 60; ++frame) {
      alloc_counter::start();
      engine->step();
      worst = std::max(worst, alloc_counter::stop());
    }
    EXPECT_EQ(worst, 0) << "game " << type << ": the most allocations in one idle frame";
  }
}

}  // namespace
}  // namespace kidsort_test
