/*
 * Collects frame times during a run and prints a line for each series that has any. record is
 * called once a frame and appends to the series that apply; print sorts copies afterwards, so the
 * sorting costs the measured frames nothing.
 */
#include "game/autoplay/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/clock.h"

namespace game::autoplay {

namespace {

// Mean, 99th percentile and worst of one series of frame times.
void printWork(const char* what, const Series& work, double slow) {
  if (work.empty()) return;
  // A sorted copy, because finding the worst frame's number needs the original order.
  std::vector<double> w(work.begin(), work.end());
  std::sort(w.begin(), w.end());
  double mean = std::accumulate(w.begin(), w.end(), 0.0) / double(w.size());
  // The rank is rounded up and turned into an index: for 150 values 148.5 becomes 149, so w[148]
  // is taken.
  double p99 = w[std::min(w.size() - 1, size_t(std::ceil(0.99 * double(w.size()))) - 1)];
  // The first frame is not recorded, so index 0 of a series that takes every frame is frame 2.
  size_t worstAt = size_t(std::max_element(work.begin(), work.end()) - work.begin()) + 2;
  size_t over = size_t(std::count_if(w.begin(), w.end(), [slow](double s) { return s > slow; }));
  std::printf("%s: mean %.1f us, p99 %.1f us, worst %.1f us (frame %zu) over %zu frames, %zu over %.1f ms\n", what,
              mean * 1e6, p99 * 1e6, w.back() * 1e6, worstAt, w.size(), over, slow * 1e3);
}

}  // namespace

void FrameStats::record(const eng::Engine& engine, bool inMenu) {
  const double processorNow = eng::threadProcessorSeconds();
  // The first call only sets the starting point, as there is no earlier reading to subtract.
  if (!firstFrame) processor.push_back(processorNow - processorAt);
  processorAt = processorNow;
  if (!firstFrame) {
    work.push_back(engine.lastFrameWork());
    if (inMenu) menuWork.push_back(engine.lastFrameWork());
    if (!engine.config().headless) total.push_back(engine.lastFrameTotal());
  }
  firstFrame = false;
}

void FrameStats::print() const {
  printWork("frame work", work, kSlowFrame);
  printWork("frame work in processor time", processor, kSlowFrame);
  printWork("frame work in the menu", menuWork, kSlowFrame);
  printWork("frame total", total, kLateFrame);
}

}  // namespace game::autoplay
