/*
 * Gives steady time, per-thread processor time and sleeping in plain seconds.
 */
#include "engine/platform/clock.h"

#include <time.h>

#include <chrono>
#include <thread>

namespace eng {

double clockSeconds() {
  using namespace std::chrono;
  // The epoch is unspecified, so only differences between readings mean anything.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double threadProcessorSeconds() {
  timespec t{};
  // A failed read gives 0.
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void sleepSeconds(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace eng
