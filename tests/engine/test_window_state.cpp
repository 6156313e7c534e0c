// What the window would be asked to be, and how it is remembered; no display needed.

#include "engine/platform/window_state.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/engine.h"
#include "engine/data/prefs.h"
#include "engine/render/renderer.h"

namespace {

namespace fs = std::filesystem;
using eng::Prefs;
using eng::WindowMemory;
using eng::WindowState;

TEST(WindowMemory, ChoiceAtStart) {
  struct Kept {
    std::optional<int> fullscreen, width, height;
  };
  struct Case {
    const char* what;
    Kept kept;
    std::optional<bool> flag;
    std::optional<std::pair<int, int>> size;
    WindowState expected;
  } cases[] = {
      {"very first start", {}, std::nullopt, std::nullopt, {true, 1024, 768}},
      {"first start, --windowed", {}, false, std::nullopt, {false, 1024, 768}},
      {"left windowed", {0, 900, 700}, std::nullopt, std::nullopt, {false, 900, 700}},
      {"left full screen", {1, 900, 700}, std::nullopt, std::nullopt, {true, 900, 700}},
      {"left full screen, --windowed", {1, 900, 700}, false, std::nullopt, {false, 900, 700}},
      {"left windowed, --fullscreen", {0, 900, 700}, true, std::nullopt, {true, 900, 700}},
      {"--size wins over the kept size", {0, 900, 700}, std::nullopt, std::pair(640, 480), {false, 640, 480}},
      {"a damaged size is not used", {0, 5, 100000}, std::nullopt, std::nullopt, {false, 1024, 768}},
      {"half a size is not used", {0, 900, std::nullopt}, std::nullopt, std::nullopt, {false, 1024, 768}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs prefs{fs::path()};
    if (c.kept.fullscreen) prefs.setInt(WindowMemory::kFullscreenKey, *c.kept.fullscreen);
    if (c.kept.width) prefs.setInt(WindowMemory::kWidthKey, *c.kept.width);
    if (c.kept.height) prefs.setInt(WindowMemory::kHeightKey, *c.kept.height);
    EXPECT_EQ(WindowMemory::choose(prefs, c.flag, c.size), c.expected);
  }
}

// What a run leaves is what the next run opens, through the store on disk.
TEST(WindowMemory, KeptAcrossRuns) {
  fs::path dir = fs::temp_directory_path() / ("kidsort_window_" + std::to_string(getpid()));
  fs::remove_all(dir);
  {
    Prefs prefs(dir);
    WindowMemory::remember(prefs, {false, 1280, 720});
  }
  {
    Prefs prefs(dir);
    EXPECT_EQ(WindowMemory::choose(prefs, std::nullopt, std::nullopt), (WindowState{false, 1280, 720}));
    // Full screen keeps the window's size for when it leaves full screen; a
    // size out of range is not kept.
    WindowMemory::remember(prefs, {true, 2, 2});
  }
  Prefs prefs(dir);
  EXPECT_EQ(WindowMemory::choose(prefs, std::nullopt, std::nullopt), (WindowState{true, 1280, 720}));
  fs::remove_all(dir);
}

// Headless runs have no window and leave no window keys behind.
TEST(WindowMemory, HeadlessRunsKeepNothing) {
  eng::EngineConfig config;
  config.headless = true;
  config.memoryPrefs = true;
  config.fullscreen = false;
  eng::Engine engine(config);
  ASSERT_NE(engine.renderer(), nullptr);
  EXPECT_EQ(engine.platform(), nullptr);
  for (int i = 0; i < 3; ++i) engine.step();
  for (const char* key : {WindowMemory::kFullscreenKey, WindowMemory::kWidthKey, WindowMemory::kHeightKey})
    EXPECT_FALSE(engine.prefs().hasKey(key)) << key;
}

TEST(PointerVisibility, HiddenInFullScreenWhileTouchIsUsed) {
  struct Step {
    char event;  // 't' touch, 'm' mouse, '-' nothing
    double at;
    bool fullscreenVisible, windowVisible;
  };
  const std::vector<Step> steps = {
      {'-', 0.0, true, true},                           // nothing used yet
      {'m', 1.0, true, true},                           // a mouse
      {'t', 2.0, false, true},                          // a finger: hidden, but only in full screen
      {'m', 2.2, false, true},                          // the display server's copy of the finger
      {'t', 3.0, false, true}, {'m', 3.6, true, true},  // a real mouse, well after the finger
      {'m', 4.0, true, true},
  };
  eng::PointerVisibility pointer;
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(1, s.event) + " at " + std::to_string(s.at));
    if (s.event == 't') pointer.touched(s.at);
    if (s.event == 'm') pointer.mouseUsed(s.at);
    EXPECT_EQ(pointer.visible(true), s.fullscreenVisible);
    EXPECT_EQ(pointer.visible(false), s.windowVisible);
  }
}

}  // namespace
