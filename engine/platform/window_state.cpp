/*
 * Settles how the window opens and stores how it was left: choose() reads the keys remember()
 * writes, and both hold stored sizes to one range.
 */
#include "engine/platform/window_state.h"

#include "engine/data/prefs.h"

namespace eng {

namespace {

bool goodSide(int v) { return v >= WindowMemory::kMinSide && v <= WindowMemory::kMaxSide; }

}  // namespace

WindowState WindowMemory::choose(const Prefs& prefs, std::optional<bool> fullscreen,
                                 std::optional<std::pair<int, int>> size, WindowState fallback) {
  WindowState s = fallback;
  s.fullscreen = fullscreen.value_or(!prefs.hasKey(kFullscreenKey) || prefs.getInt(kFullscreenKey) != 0);
  // A size passed in is taken as given; only a stored one is range checked.
  if (size) {
    s.width = size->first;
    s.height = size->second;
  } else if (int w = prefs.getInt(kWidthKey), h = prefs.getInt(kHeightKey); goodSide(w) && goodSide(h)) {
    s.width = w;
    s.height = h;
  }
  return s;
}

void WindowMemory::remember(Prefs& prefs, const WindowState& state) {
  auto keep = [&](const char* key, int value) {
    if (!prefs.hasKey(key) || prefs.getInt(key) != value) prefs.setInt(key, value);
  };
  keep(kFullscreenKey, state.fullscreen ? 1 : 0);
  // Both sides are written or neither, so the stored pair always belongs together.
  if (goodSide(state.width) && goodSide(state.height)) {
    keep(kWidthKey, state.width);
    keep(kHeightKey, state.height);
  }
}

}  // namespace eng
