#pragma once
// The frame loop's clock: seconds on a steady clock, and a sleep.

namespace eng {

double clockSeconds();
// Processor time the calling thread has used, in seconds: work without the
// time the system gave to other programs (a system call; not for every frame
// of a normal run).
double threadProcessorSeconds();
void sleepSeconds(double seconds);

}  // namespace eng
