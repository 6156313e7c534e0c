// The rooms' access point to the running engine's services: filled by the
// engine that runs, emptied when the last one ends, so no room holds on to a
// service that is gone.

#include "engine/core/services.h"

#include <gtest/gtest.h>

#include <memory>

#include "core_support.h"
#include "engine/core/routine.h"
#include "engine/physics/physics.h"
#include "engine/platform/camera.h"
#include "engine/platform/input.h"

namespace {

using eng::services;

void expectSlotsOf(eng::Engine& e) {
  EXPECT_EQ(services().clock, &e);
  EXPECT_EQ(services().camera, &e.camera());
  EXPECT_EQ(services().input, &e.input());
  EXPECT_EQ(services().physics, &e.physics());
  EXPECT_EQ(services().random, &e.random());
  EXPECT_EQ(services().resources, &e.resources());
}

void expectEmpty() {
  const eng::Services& s = services();
  EXPECT_EQ(s.clock, nullptr);
  EXPECT_EQ(s.camera, nullptr);
  EXPECT_EQ(s.input, nullptr);
  EXPECT_EQ(s.physics, nullptr);
  EXPECT_EQ(s.random, nullptr);
  EXPECT_EQ(s.resources, nullptr);
  EXPECT_EQ(eng::clockTime(), 0.0);
  EXPECT_EQ(eng::clockFrameCount(), 0);
}

TEST(Services, TheRunningEngineFillsThemAndItsEndEmptiesThem) {
  expectEmpty();
  {
    eng::Engine e(coretest::testConfig());
    expectSlotsOf(e);
    e.step();
    EXPECT_EQ(eng::clockFrameCount(), 1);
    EXPECT_GT(eng::clockTime(), 0.0);
  }
  expectEmpty();
}

// A second engine replaces the first as the running one; the first ending
// later leaves the second's services in place.
TEST(Services, AnEngineThatWasReplacedLeavesTheNewOnesServices) {
  auto first = std::make_unique<eng::Engine>(coretest::testConfig());
  auto second = std::make_unique<eng::Engine>(coretest::testConfig());
  expectSlotsOf(*second);
  first.reset();
  expectSlotsOf(*second);
  second.reset();
  expectEmpty();
}

}  // namespace
