#pragma once
// --autoplay LEVELS: plays the game scene through the input layer only, as a
// child would, and quits after LEVELS level ends with a per-level line and
// the run's frame-time statistics on stdout.

namespace eng {
class Engine;
}

namespace game {

// Installs the driver on the engine (as its frame hook). Call after the game
// scene is loaded.
void startAutoplay(eng::Engine& engine, int levels);
// Prints the summary lines (called by main after the run).
void printAutoplaySummary();
// Exit status for the run: 0 when every requested level ended.
int autoplayExitStatus();

}  // namespace game
