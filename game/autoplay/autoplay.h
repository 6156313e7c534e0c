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

#include <memory>

namespace eng {
class Engine;
}

namespace game {

namespace autoplay {
struct Driver;
}

// The driver of one run, on the engine the caller gives it. It drives the
// whole engine, not a component's context: it runs as the engine's frame
// hook, reads the frame times and ends the run. Make it after the first scene
// is loaded and keep it while the engine runs; destroying it takes the hook
// off again, so make it after the engine (it then goes first).
class Autoplay {
 public:
  Autoplay(eng::Engine& engine, int levels);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Prints the summary lines (called by main after the run).
  void printSummary() const;
  // Exit status for the run: 0 when every requested level ended.
  int exitStatus() const;

 private:
  eng::Engine& engine_;
  std::unique_ptr<autoplay::Driver> driver_;
};

}  // namespace game
