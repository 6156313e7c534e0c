#pragma once
// What the window is asked to be. The choice at start (the command line, else
// the state the window was last left in, else full screen on the very first
// start) and its memory in the preference store live here, apart from the
// renderer, so they can be checked without a display.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/asset_files.h"

namespace eng {

class Prefs;

// The window's icon, decoded: RGBA bytes, row after row.
struct WindowIcon {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  bool empty() const { return width <= 0 || height <= 0; }
};
// The largest icon side handed to the window system. Desktops show none
// bigger, and an X server refuses a window property as large as a
// 2048 x 2048 icon (16 MiB), which ends the program.
constexpr int kMaxWindowIconSide = 256;

// How the window opens.
struct WindowOptions {
  bool fullscreen = false;
  int width = 1024, height = 768;  // window points when not full screen
  std::string title = "kidsort";
  WindowIcon icon;  // empty: the desktop's default icon
};

// What the window is now: full screen or not, and the size it has (or last
// had) as a window.
struct WindowState {
  bool fullscreen = false;
  int width = 1024, height = 768;
  bool operator==(const WindowState&) const = default;
};

class WindowMemory {
 public:
  static constexpr const char* kFullscreenKey = "window_fullscreen";
  static constexpr const char* kWidthKey = "window_width";
  static constexpr const char* kHeightKey = "window_height";
  static constexpr int kMinSide = 320, kMaxSide = 16384;

  // `fullscreen`: --fullscreen (true) or --windowed (false); `size`: --size.
  // Without them: as last left, full screen the very first time, `fallback`'s
  // size when no good size was kept.
  static WindowState choose(const Prefs& prefs, std::optional<bool> fullscreen, std::optional<std::pair<int, int>> size,
                            WindowState fallback = {});
  // Keeps `state` for the next start; writes only what changed.
  static void remember(Prefs& prefs, const WindowState& state);
};

// The mouse pointer over the window: hidden in full screen while touch input
// is in use, shown again by a real mouse. Pointer events that arrive right
// after a touch are the display server copying the finger and do not count.
class PointerVisibility {
 public:
  static constexpr double kTouchEcho = 0.5;  // seconds

  void touched(double now) {
    touch_ = true;
    lastTouch_ = now;
  }
  void mouseUsed(double now) {
    if (now - lastTouch_ >= kTouchEcho) touch_ = false;
  }
  bool visible(bool fullscreen) const { return !(fullscreen && touch_); }

 private:
  bool touch_ = false;
  double lastTouch_ = -1e9;
};

}  // namespace eng
