#pragma once
// The frame times of an autoplay run, and the summary lines made of them:
// mean, 99th percentile and worst of the frames' work (wall clock and the
// run's processor time), of the menu's frames, and of window frames whole.

#include <deque>

namespace eng {
class Engine;
}

namespace game::autoplay {

// Frame times of a run. A deque grows without ever copying what it holds, so
// keeping a long run's figures costs no frame a sudden copy of them all.
using Series = std::deque<double>;

// Frames of more work than this are counted in the summary.
constexpr double kSlowFrame = 0.004;
// Window runs: frames whose whole time passes this miss 60 frames a second.
constexpr double kLateFrame = 1.0 / 60.0;

struct FrameStats {
  Series work;      // seconds per frame, after the first
  Series menuWork;  // work per menu frame
  // Processor seconds per frame, after the first, from one frame's driving
  // to the next (the frame, the driver's own small step and one reading of
  // the clock): what a frame costs when other programs load the machine and
  // wall times stretch.
  Series processor;
  double processorAt = 0;
  Series total;  // window runs: whole frame times, after the first
  bool firstFrame = true;

  // Once a frame, before the driver's step: the frame just ended, which
  // showed the menu when `inMenu`.
  void record(const eng::Engine& engine, bool inMenu);
  // The four summary lines.
  void print() const;
};

}  // namespace game::autoplay
