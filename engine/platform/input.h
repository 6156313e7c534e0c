#pragma once
// Touch and pointer input. Window events (mouse = touch 0 and the pointer;
// real touches through SDL's touch events) and the scripted input of --input
// both feed this one layer, so tests and people take the same path.
//
// Script format (one event per line, '#' starts a comment):
//   <frame> down|move|up|cancel <x> <y> [world|screen]
// Coordinates are world units by default, or screen pixels with "screen".
// "down" begins touch 0 and presses the pointer; "move" moves it (a held touch
// with no move in a frame reports "stationary"); "up" ends it; "cancel"
// cancels the touch (the pointer is released).
//   <frame> back down|up
// presses or releases the back key (Escape on the desktop, the Android back
// key), which is read apart from the touch.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};  // screen pixels, y down
};

struct ScriptedEvent {
  long long frame = 0;
  enum Kind { Down, Move, Up, Cancel, BackDown, BackUp } kind = Down;
  Vec2 point{0, 0};
  bool world = true;
};

class Input {
 public:
  // --- queries (valid for the current frame) --------------------------------
  int touchCount() const { return touchActive_ ? 1 : 0; }
  Touch touch(int index) const { return touch_; }    // only index 0 exists
  bool pointerDown() const { return pointerDown_; }  // pressed this frame
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerUp() const { return pointerUp_; }         // released this frame
  Vec2 pointerPosition() const { return pointerPos_; }  // screen pixels, y down
  // The back key (Escape, Android back): pressed this frame, held, released this frame.
  bool backDown() const { return backDown_; }
  bool backHeld() const { return backHeld_; }
  bool backUp() const { return backUp_; }

  // --- feeding ---------------------------------------------------------------
  // Raw events of the coming frame, in screen pixels. A point that is not a
  // number is refused (the last position is kept) and one lying more than a
  // screen's width or height beyond the edges is clamped there, each with
  // one log line, so no position downstream can become NaN. Several events in one
  // frame are folded: the last position wins. A touch always shows its
  // "began" frame: an up or cancel fed in the same frame as its down (a quick
  // tap), and anything after an up, is kept for the next frame, so no press
  // or release is ever lost.
  void press(Vec2 screen);
  void move(Vec2 screen);
  void release(Vec2 screen);
  void cancel();
  // The back key. A release fed in the same frame as its press is kept for
  // the next frame, like a quick tap.
  void backPress();
  void backRelease();
  // Called by the loop at the start of each frame: turns the events fed since
  // the last frame into this frame's state.
  void beginFrame(long long frame);

  // Scripted input. Returns false (and logs the line) on a malformed script
  // or one larger than kMaxScriptBytes (an hour of an event every frame is
  // about 7 MB).
  static constexpr size_t kMaxScriptBytes = size_t(16) << 20;
  bool loadScript(const std::filesystem::path& file);
  bool parseScript(const std::string& text, std::string* error = nullptr);
  // Adds one scripted event (kept in frame order; same-frame events keep their order).
  void addScripted(const ScriptedEvent& e);
  // True when every scripted event has been applied.
  bool scriptFinished() const;
  size_t scriptSize() const { return script_.size(); }

 private:
  struct Raw {
    ScriptedEvent::Kind kind;
    Vec2 pos;
  };
  void feed(ScriptedEvent::Kind kind, Vec2 screen);
  Vec2 sane(Vec2 screen) const;
  std::vector<Raw> pending_;  // fed since the last frame (plus events held back from it)
  bool touchActive_ = false;
  Touch touch_;
  bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
  Vec2 pointerPos_{0, 0};
  std::vector<bool> backPending_;  // true: press, false: release
  bool backDown_ = false, backHeld_ = false, backUp_ = false;
  std::vector<ScriptedEvent> script_;  // kept in frame order
  size_t scriptPos_ = 0;
};

}  // namespace eng
