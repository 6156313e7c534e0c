/*
 * These calls do nothing, and the exit status is always 0.
 */
#include "game/playfield/autoplay.h"

namespace game {

void startAutoplay(eng::Engine&, int) {}
void printAutoplaySummary() {}
int autoplayExitStatus() { return 0; }

}  // namespace game
