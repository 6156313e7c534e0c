/*
 * Records in the coroutine's promise when its wait is over, using the current frame number and
 * clock time; resuming it happens elsewhere.
 */
#include "engine/core/routine.h"

#include "engine/core/services.h"

namespace eng {

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.waitFrame = false;
  p.frameAt = clockFrameCount();
  p.resumeAt = clockTime() + double(seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.waitFrame = true;
  p.frameAt = clockFrameCount();
  p.resumeAt = 0;
}

}  // namespace eng
