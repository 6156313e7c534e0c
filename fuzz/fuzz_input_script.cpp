// Scripted touches on arbitrary text: parsed, then played frame by frame.
// Whatever the script says, there is at most one touch, it is seen in its
// began frame, and a release comes only while something was held.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/input.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (eng::Log::instance().setStderr(false), true);
  (void)quiet;
  eng::Input in;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!in.parseScript(text)) return 0;
  bool held = false;
  auto frame = [&](long long f) {
    in.beginFrame(f);
    if (in.touchCount() > 1) __builtin_trap();
    if (in.pointerUp() && !held) __builtin_trap();
    if (in.pointerDown() && (in.touchCount() != 1 || in.touch(0).phase != eng::TouchPhase::Began)) __builtin_trap();
    held = in.pointerHeld();
  };
  for (long long f = 0; f < 64; ++f) frame(f);
  // Everything left is due at once; held-back events drain a frame at a time.
  for (long long f = LLONG_MAX - 8; f < LLONG_MAX; ++f) frame(f);
  return 0;
}
