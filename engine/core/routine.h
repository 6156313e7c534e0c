#pragma once
// Timed routines as C++20 coroutines.
//
//   eng::Routine Foo::blink() {
//     co_await eng::wait(0.5f);   // resumes on the first frame at or after 0.5 s
//     co_await eng::nextFrame();  // resumes on the next frame
//   }
//   startRoutine(blink());        // from a member of a component
//
// Waits are checked once per frame, after the updates. wait(s) resumes on the
// first later frame whose time is at or after the time of the frame it was
// asked in plus s (wait(0) is the next frame, like nextFrame()).
//
// A routine runs synchronously up to its first co_await when started. It is
// owned by the component that started it and is dropped (never resumed again)
// when that component's object is deactivated or destroyed, or the component
// is destroyed. An exception escaping a routine is written to the log with the
// object's and component's names; the frame goes on.

#include "engine/core/coroutine.h"
#include <exception>
#include <memory>

namespace eng {

class Routine {
 public:
  struct promise_type {
    double resumeAt = 0;     // engine time at which the pending wait is over
    bool waitFrame = false;  // pending wait is "one frame"
    long long frameAt = 0;   // frame number at which a one-frame wait is over
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle handle() const { return h_; }
  bool done() const { return !h_ || h_.done(); }

 private:
  Handle h_{};
};

// Awaitable: wait a number of seconds of game time.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
// Awaitable: wait one frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return WaitSeconds{seconds}; }
inline NextFrame nextFrame() { return NextFrame{}; }

}  // namespace eng
