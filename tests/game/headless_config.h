#pragma once
// The engine set-up most game tests use: headless, nothing drawn, the
// preferences in memory, a fixed seed, the build's assets unless told otherwise.

#include <filesystem>

#include "engine/engine.h"
#include "test_paths.h"

namespace test_paths {

inline eng::EngineConfig headlessConfig(unsigned long long seed, std::filesystem::path assets = assetDir()) {
  eng::EngineConfig c;
  c.headless = true;
  c.render = false;
  c.memoryPrefs = true;
  c.seed = seed;
  c.assetDir = std::move(assets);
  return c;
}

}  // namespace test_paths
