#pragma once
// The frame loop's clock: seconds on a steady clock, and a sleep.

namespace eng {

double clockSeconds();
void sleepSeconds(double seconds);

}  // namespace eng
