#pragma once
// --autoplay LEVELS: a child playing the whole application through the input
// layer only. From a plain start: the splash, then the menu, where it taps the
// characters now and then and chooses the three games in turn; in a game it
// plays a few levels and goes back to the menu (the back button or the back
// key); after each round of the three games it looks into the toy room. It
// quits in the menu once LEVELS levels have ended in all. Started in the game
// scene (--scene 3) it plays that game only and quits after LEVELS levels.
// One line per scene change and per finished level, and the run's frame-time
// statistics, go to stdout.

namespace eng {
class Engine;
}

namespace game {

// Installs the driver on the engine (as its frame hook). Call after the first
// scene is loaded.
void startAutoplay(eng::Engine& engine, int levels);
// Prints the summary lines (called by main after the run).
void printAutoplaySummary();
// Exit status for the run: 0 when every requested level ended.
int autoplayExitStatus();

}  // namespace game
