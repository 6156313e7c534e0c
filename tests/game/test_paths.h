#pragma once
// Where the game tests find the build's generated assets and the source tree:
// the CTest environment first, then the folders the build compiled in.

#include <cstdlib>
#include <filesystem>

namespace test_paths {

inline std::filesystem::path assetDir() {
  if (const char* env = std::getenv("KIDSORT_ASSETS"); env && *env) return env;
#ifdef KIDSORT_ASSET_DIR
  return KIDSORT_ASSET_DIR;
#else
  return "assets";
#endif
}

inline std::filesystem::path sourceDir() {
  if (const char* env = std::getenv("KIDSORT_SOURCE_DIR"); env && *env) return env;
#ifdef KIDSORT_SOURCE_DIR
  return KIDSORT_SOURCE_DIR;
#else
  return ".";
#endif
}

}  // namespace test_paths
