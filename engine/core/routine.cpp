#include "engine/core/routine.h"

#include "engine/engine.h"

namespace eng {

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.waitFrame = false;
  if (Engine::exists()) {
    p.frameAt = Engine::get().frameCount();
    p.resumeAt = Engine::get().time() + double(seconds);
  } else {
    p.frameAt = 0;
    p.resumeAt = double(seconds);
  }
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.waitFrame = true;
  p.frameAt = Engine::exists() ? Engine::get().frameCount() : 0;
  p.resumeAt = 0;
}

}  // namespace eng
