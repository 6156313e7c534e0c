#include "engine/platform/quit_signals.h"

#include <signal.h>

#include <atomic>

#include "engine/core/log.h"

namespace eng {

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};
std::atomic<int> received{0};
std::atomic<bool> installed{false};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free state");

void onQuitSignal(int sig) {
  int none = 0;
  if (received.compare_exchange_strong(none, sig)) return;
  // Asked again: the quit is taking too long for whoever sends the signals.
  flushLogFromSignal();
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

void installQuitSignals() {
  Log::instance();  // made before any handler may need it
  if (installed.exchange(true)) return;
  for (int sig : kQuitSignals) {
    // A signal the program was started ignoring stays ignored: nohup's
    // SIGHUP, a shell's SIGINT for a program run in the background.
    struct sigaction was {};
    if (sigaction(sig, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    // A system call cut short by the signal goes on; the loop reads the note.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int other : kQuitSignals) sigaddset(&action.sa_mask, other);
    sigaction(sig, &action, nullptr);
  }
}

int quitSignal() { return received.load(); }

}  // namespace eng
