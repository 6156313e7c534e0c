/*
 * Defines the suspend hooks of WaitSeconds and NextFrame with empty bodies.
 */
#include "engine/routine.h"

namespace eng {

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {}
void NextFrame::await_suspend(Routine::Handle h) const noexcept {}

}  // namespace eng
