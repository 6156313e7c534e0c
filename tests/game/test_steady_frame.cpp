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
    step(90);  // the level's fade, its task line and first swings are past
    long long worst = 0;
    for (int frame = 0; frame < 60; ++frame) {
      alloc_counter::start();
      engine->step();
      worst = std::max(worst, alloc_counter::stop());
    }
    EXPECT_EQ(worst, 0) << "game " << type << ": the most allocations in one idle frame";
  }
}

// The same frame drawn (off screen, as the screenshot path draws it). Today
// it makes 2 allocations, both in the draw list: its two stable sorts (world
// and interface entries) take a temporary buffer each. A sort that needs no
// buffer brings it to 0; lower the figure then. It must never grow.
constexpr long long kDrawnFrameAllocations = 2;

TEST_F(SteadyFrame, ADrawnGameFrameAllocatesNoMoreThanToday) {
  for (int type : {1, 2, 3}) {
    load(type, 7, true);
    ASSERT_NE(engine->renderer(), nullptr);
    step(90);
    long long worst = 0;
    for (int frame = 0; frame < 60; ++frame) {
      alloc_counter::start();
      engine->step();
      worst = std::max(worst, alloc_counter::stop());
    }
    EXPECT_LE(worst, kDrawnFrameAllocations) << "game " << type << ": the most allocations in one drawn frame";
  }
}

}  // namespace
}  // namespace kidsort_test
