// Touch 0 and the pointer, fed by raw events and by scripts.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <unistd.h>

#include "engine/platform/camera.h"
#include "engine/engine.h"
#include "engine/platform/input.h"
#include "engine/core/log.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// One frame's state in a compact form: "-" no touch, else the phase letter,
// then the pointer flags (D down, H held, U up).
std::string state(const Input& in) {
  std::string s;
  if (in.touchCount() == 0) {
    s = "-";
  } else {
    switch (in.touch(0).phase) {
      case TouchPhase::Began: s = "B"; break;
      case TouchPhase::Moved: s = "M"; break;
      case TouchPhase::Stationary: s = "S"; break;
      case TouchPhase::Ended: s = "E"; break;
      case TouchPhase::Canceled: s = "C"; break;
    }
  }
  if (in.pointerDown()) s += "D";
  if (in.pointerHeld()) s += "H";
  if (in.pointerUp()) s += "U";
  return s;
}

// Runs frames first..last and returns their states separated by spaces.
std::string runFrames(Input& in, long long first, long long last) {
  std::string out;
  for (long long f = first; f <= last; ++f) {
    in.beginFrame(f);
    out += (out.empty() ? "" : " ") + state(in);
  }
  return out;
}

TEST(InputScript, DragGoesThroughEveryPhaseInOrder) {
  Input in;
  ASSERT_TRUE(
      in.parseScript("# a drag to the right\n"
                     "1 down 100 200 screen\n"
                     "2 move 150 200 screen\n"
                     "3 move 200 210 screen\n"
                     "\n"
                     "6 up 220 210 screen   # let go\n"));
  std::string seen;
  std::vector<Vec2> positions;
  for (long long f = 0; f <= 7; ++f) {
    in.beginFrame(f);
    seen += (seen.empty() ? "" : " ") + state(in);
    if (in.touchCount()) positions.push_back(in.touch(0).position);
  }
  EXPECT_EQ(seen, "- BDH MH MH SH SH EU -");
  ASSERT_EQ(positions.size(), 6u);
  EXPECT_EQ(positions.front(), Vec2(100, 200));
  EXPECT_EQ(positions[2], Vec2(200, 210));
  EXPECT_EQ(positions.back(), Vec2(220, 210));
  EXPECT_EQ(in.pointerPosition(), Vec2(220, 210));
  EXPECT_TRUE(in.scriptFinished());
}

TEST(InputScript, CancelEndsTheTouchAndReleasesThePointer) {
  Input in;
  ASSERT_TRUE(in.parseScript("1 down 10 10 screen\n2 move 20 20 screen\n3 cancel\n"));
  EXPECT_EQ(runFrames(in, 1, 4), "BDH MH CU -");
  Input other;
  ASSERT_TRUE(other.parseScript("1 down 10 10 screen\n3 cancel 99 99 screen\n"));
  other.beginFrame(1);
  other.beginFrame(2);
  other.beginFrame(3);
  EXPECT_EQ(state(other), "CU");
  EXPECT_EQ(other.touch(0).position, Vec2(10, 10));  // a cancel does not move the touch
}

TEST(InputScript, WorldPointsUseTheCameraWhenTheyFire) {
  Input in;
  ASSERT_TRUE(in.parseScript("1 down 0 0\n2 move -10.24 7.68 world\n"));
  in.beginFrame(1);  // no engine: the default 1024 x 768 camera
  EXPECT_NEAR(in.touch(0).position.x, 512, 1e-3);
  EXPECT_NEAR(in.touch(0).position.y, 384, 1e-3);
  in.beginFrame(2);
  EXPECT_NEAR(in.touch(0).position.x, 0, 1e-2);
  EXPECT_NEAR(in.touch(0).position.y, 0, 1e-2);

  EngineConfig cfg;
  cfg.headless = true;
  cfg.render = false;
  cfg.memoryPrefs = true;
  Engine engine(cfg);
  engine.camera().setScreenSize(2560, 1080);
  Input wide;
  ASSERT_TRUE(wide.parseScript("5 down 1 -1\n"));
  wide.beginFrame(5);
  Vec3 expect = engine.camera().worldToScreen({1, -1, 0});
  EXPECT_NEAR(wide.touch(0).position.x, expect.x, 1e-3);
  EXPECT_NEAR(wide.touch(0).position.y, expect.y, 1e-3);
}

TEST(InputScript, EventsOfSkippedFramesStillApplyInOrder) {
  Input in;
  ASSERT_TRUE(in.parseScript("3 move 5 5 screen\n1 down 1 1 screen\n2 move 2 2 screen\n"));
  in.beginFrame(10);  // all three are due; the script is kept in frame order
  EXPECT_EQ(state(in), "BDH");
  EXPECT_EQ(in.touch(0).position, Vec2(5, 5));
}

// A script written backwards, with several events in one frame, then a
// second script with more events in a frame already listed: sorted once by
// frame, same-frame events in the order they were given.
TEST(InputScript, BackwardsScriptsAreSortedKeepingSameFrameOrder) {
  Input in;
  ASSERT_TRUE(
      in.parseScript("4 up 9 9 screen\n3 move 8 8 screen\n2 move 5 5 screen\n2 move 6 6 screen\n"
                     "1 down 1 1 screen\n"));
  ASSERT_TRUE(in.parseScript("2 move 7 7 screen\n1 move 2 2 screen\n"));
  std::vector<Vec2> positions;
  std::string seen;
  for (long long f = 1; f <= 4; ++f) {
    in.beginFrame(f);
    seen += (seen.empty() ? "" : " ") + state(in);
    positions.push_back(in.touch(0).position);
  }
  EXPECT_EQ(seen, "BDH MH MH EU");
  EXPECT_EQ(positions, (std::vector<Vec2>{{2, 2}, {7, 7}, {8, 8}, {9, 9}}));
}

struct BadLine {
  const char* text;
  int line;
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class InputScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrors, MalformedLineIsNamedAndNothingIsKept) {
  Input in;
  LogCapture cap;
  std::string error;
  std::string text = std::string("1 down 1 1 screen\n") + GetParam().text + "\n";
  EXPECT_FALSE(in.parseScript(text, &error));
  EXPECT_NE(error.find("line " + std::to_string(GetParam().line)), std::string::npos) << error;
  ASSERT_EQ(cap.lines().size(), 1u);
  EXPECT_NE(cap.lines()[0].find("line " + std::to_string(GetParam().line)), std::string::npos);
  EXPECT_EQ(in.scriptSize(), 0u);
  in.beginFrame(1);
  EXPECT_EQ(in.touchCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, InputScriptErrors,
                         ::testing::Values(BadLine{"x down 1 2", 2}, BadLine{"2 jump 1 2", 2}, BadLine{"2 down 1", 2},
                                           BadLine{"2 down a b", 2}, BadLine{"2 down 1 2 planet", 2},
                                           BadLine{"-3 down 1 2", 2}, BadLine{"2 down 1 2 screen extra", 2},
                                           BadLine{"2", 2}, BadLine{"2 down nan 2", 2}, BadLine{"2.5 down 1 2", 2},
                                           BadLine{"\n\n2 up 1 2x", 4}, BadLine{"2 back", 2}, BadLine{"2 back push", 2},
                                           BadLine{"2 back down 1 2", 2}, BadLine{"2 down 1e39 2", 2},
                                           BadLine{"2 down 1 -1e999", 2}, BadLine{"2 down 0x10 2", 2}));

// A tiny coordinate is a number (the nearest float), not a bad line.
TEST(InputScript, TinyCoordinatesAreNumbers) {
  Input in;
  std::string error;
  ASSERT_TRUE(in.parseScript("1 down 1e-45 +2 screen\n2 move -1e-50 0.5e-320 screen\n", &error)) << error;
  in.beginFrame(1);
  EXPECT_EQ(in.touch(0).position, (Vec2{1e-45f, 2}));
  in.beginFrame(2);
  EXPECT_EQ(in.touch(0).position, (Vec2{0, 0}));
}

TEST(InputScript, LoadScriptReadsAFileAndRefusesAMissingOrDamagedOne) {
  fs::path d = fs::temp_directory_path() / ("kidsort_input_" + std::to_string(getpid()));
  fs::create_directories(d);
  { std::ofstream(d / "ok.txt") << "1 down 1 1 screen\r\n2 up 1 1 screen\r\n"; }
  { std::ofstream(d / "bad.txt") << "1 down 1 1 screen\n2 sideways 1 1\n"; }
  Input in;
  EXPECT_TRUE(in.loadScript(d / "ok.txt"));
  EXPECT_EQ(runFrames(in, 1, 3), "BDH EU -");
  for (const char* name : {"bad.txt", "missing.txt"}) {
    Input other;
    LogCapture cap;
    EXPECT_FALSE(other.loadScript(d / name)) << name;
    ASSERT_EQ(cap.lines().size(), 1u) << name;
    EXPECT_NE(cap.lines()[0].find(name), std::string::npos) << cap.lines()[0];
  }
  fs::remove_all(d);
}

// A script past the size bound is refused before it is parsed, in one line;
// a bad line is quoted only as far as the log's bound.
TEST(InputScript, HugeScriptsAndLinesAreBounded) {
  fs::path d = fs::temp_directory_path() / ("kidsort_input_big_" + std::to_string(getpid()));
  fs::create_directories(d);
  {
    std::ofstream(d / "huge.txt") << "1 down 1 1 screen\n";
    fs::resize_file(d / "huge.txt", Input::kMaxScriptBytes + 1);  // sparse: costs no disk
  }
  { std::ofstream(d / "long_line.txt") << "1 down 1 1 screen\n2 up 1 " << std::string(1000000, '9') << "x\n"; }
  {
    Input in;
    LogCapture cap;
    EXPECT_FALSE(in.loadScript(d / "huge.txt"));
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_NE(cap.lines()[0].find("huge.txt: larger than 16 MiB (16777217 bytes)"), std::string::npos)
        << cap.lines()[0];
    EXPECT_EQ(in.scriptSize(), 0u);
  }
  {
    Input in;
    LogCapture cap;
    EXPECT_FALSE(in.loadScript(d / "long_line.txt"));
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_NE(cap.lines()[0].find("line 2"), std::string::npos);
    EXPECT_NE(cap.lines()[0].find("...\" (1000008 bytes)"), std::string::npos) << cap.lines()[0].substr(0, 400);
    EXPECT_LT(cap.lines()[0].size(), 400u);
  }
  fs::remove_all(d);
}

// --- raw events (the window's mouse and touches) ------------------------------

TEST(InputRaw, MousePressMoveReleaseBecomeTouchZeroAndThePointer) {
  Input in;
  in.move({5, 5});  // hovering moves the pointer, no touch
  in.beginFrame(1);
  EXPECT_EQ(state(in), "-");
  EXPECT_EQ(in.pointerPosition(), Vec2(5, 5));
  in.press({10, 20});
  in.beginFrame(2);
  EXPECT_EQ(state(in), "BDH");
  EXPECT_EQ(in.touch(0).position, Vec2(10, 20));
  in.move({11, 20});
  in.move({30, 40});  // the last position of a frame wins
  in.beginFrame(3);
  EXPECT_EQ(state(in), "MH");
  EXPECT_EQ(in.touch(0).position, Vec2(30, 40));
  EXPECT_EQ(in.pointerPosition(), Vec2(30, 40));
  in.beginFrame(4);
  EXPECT_EQ(state(in), "SH");
  in.release({31, 41});
  in.beginFrame(5);
  EXPECT_EQ(state(in), "EU");
  EXPECT_EQ(in.touch(0).position, Vec2(31, 41));
  in.beginFrame(6);
  EXPECT_EQ(state(in), "-");
}

TEST(InputRaw, QuickTapsAreSpreadSoNothingIsLost) {
  Input in;
  in.press({1, 1});
  in.release({1, 1});  // down and up between two frames
  EXPECT_EQ(runFrames(in, 1, 3), "BDH EU -");

  Input again;
  again.press({1, 1});
  again.beginFrame(1);
  again.release({2, 2});
  again.press({3, 3});  // up and a new down in one frame: the new touch begins next frame
  EXPECT_EQ(runFrames(again, 2, 4), "EU BDH SH");
  EXPECT_EQ(again.touch(0).position, Vec2(3, 3));

  Input twice;
  twice.press({1, 1});
  twice.press({4, 4});  // a second press while held is only a move
  twice.beginFrame(1);
  twice.beginFrame(2);
  EXPECT_EQ(state(twice), "SH");
  EXPECT_EQ(twice.touch(0).position, Vec2(4, 4));
}

TEST(InputRaw, ReleaseOrCancelWithNothingHeldIsHarmless) {
  Input in;
  in.release({7, 7});
  in.cancel();
  EXPECT_EQ(runFrames(in, 1, 2), "- -");
  EXPECT_EQ(in.pointerPosition(), Vec2(7, 7));
}

// The back key, frame by frame: D pressed this frame, H held, U released this frame.
std::string backKeys(Input& in, long long from, long long to) {
  std::string out;
  for (long long f = from; f <= to; ++f) {
    in.beginFrame(f);
    if (!out.empty()) out += ' ';
    std::string s = std::string(in.backDown() ? "D" : "") + (in.backHeld() ? "H" : "") + (in.backUp() ? "U" : "");
    out += s.empty() ? "-" : s;
  }
  return out;
}

TEST(InputBackKey, PressHoldReleaseAndQuickTaps) {
  struct Case {
    const char* name;
    const char* script;
    const char* frames;  // frames 1 to 5
  };
  const Case cases[] = {
      {"held", "1 back down\n4 back up\n", "DH H H U -"},
      {"a tap in one frame shows its press first", "2 back down\n2 back up\n", "- DH U - -"},
      {"repeats while held are ignored", "1 back down\n2 back down\n3 back up\n", "DH H U - -"},
      {"a release with nothing held is nothing", "2 back up\n", "- - - - -"},
      {"release and press again in one frame", "1 back down\n3 back up\n3 back down\n", "DH H U DH H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input in;
    ASSERT_TRUE(in.parseScript(c.script));
    EXPECT_EQ(backKeys(in, 1, 5), c.frames);
  }

  // The window's key events take the same road and leave the touch alone.
  Input raw;
  raw.backPress();
  raw.backRelease();
  EXPECT_EQ(backKeys(raw, 1, 3), "DH U -");
  EXPECT_EQ(raw.touchCount(), 0);
  EXPECT_FALSE(raw.pointerDown());
}

}  // namespace

// Points that are not numbers, or lie far beyond the screen, never reach the
// touch: the first are refused (the last position stays), the others are
// clamped a screen's size beyond the edges, each with one log line.
TEST(InputPoints, NonFiniteAndFarPointsAreRefusedOrClamped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    Vec2 fed;       // screen pixels, fed as a move after a press at (100, 200)
    Vec2 expected;  // the default camera is 1024 x 768
    bool logged;
  };
  const Case cases[] = {
      {"on the screen", {300, 400}, {300, 400}, false},
      {"just off the screen", {-50, 800}, {-50, 800}, false},
      {"a screen beyond the right edge", {2048, 10}, {2048, 10}, false},
      {"far to the right", {3e38f, 10}, {2048, 10}, true},
      {"far above and to the left", {-1e9f, -1e9f}, {-1024, -768}, true},
      {"infinitely far down", {10, inf}, {10, 1536}, true},
      {"not a number", {nan, 10}, {100, 200}, true},
      {"neither coordinate a number", {nan, nan}, {100, 200}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Input in;
    in.press({100, 200});
    in.beginFrame(1);
    LogCapture log;
    in.move(c.fed);
    in.beginFrame(2);
    EXPECT_EQ(in.touch(0).position, c.expected);
    EXPECT_EQ(in.pointerPosition(), c.expected);
    EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u);
    if (c.logged) {
      EXPECT_EQ(log.lines()[0].rfind("INPUT: ", 0), 0u) << log.lines()[0];
    }
    // A release at such a point ends the touch at a sane place too.
    in.release(c.fed);
    in.beginFrame(3);
    EXPECT_EQ(state(in), "EU");
    EXPECT_TRUE(std::isfinite(in.touch(0).position.x) && std::isfinite(in.touch(0).position.y));
  }
}

// A scripted world point at the edge of what a float holds becomes a point
// a screen beyond the edge, not an infinite or NaN touch.
TEST(InputPoints, HugeScriptedWorldPointsAreClamped) {
  Input in;
  LogCapture log;
  ASSERT_TRUE(in.parseScript("1 down 0 0\n2 move 3e38 -3e38\n3 up 3e38 3e38\n"));
  in.beginFrame(1);
  in.beginFrame(2);
  EXPECT_EQ(in.touch(0).position, Vec2(2048, 1536));
  in.beginFrame(3);
  EXPECT_EQ(state(in), "EU");
  EXPECT_EQ(in.touch(0).position, Vec2(2048, -768));
  EXPECT_EQ(log.lines().size(), 2u);
}
