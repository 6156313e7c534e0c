#pragma once
// The autoplay's walk through the application's scenes: the splash; the
// menu, where the character is tapped now and then and the three games are
// chosen in turn; the toy room after each round of them, where toys are put
// away and moved about; the parents' zone, left at once; and the menu's
// goodbye when the day's play time is up. Each scene gets a plan of steps
// (waits, taps, the back key, finger slides) when it is entered.

namespace eng {
class Engine;
}

namespace game::autoplay {

struct Driver;

// A new scene is showing: one line, and its plan.
void enterScene(Driver& d, eng::Engine& engine, int scene);
// Runs the plan one step a frame. False when the plan is over.
bool runPlan(Driver& d, eng::Engine& engine);
// The game's visit is over: back to the menu, by the back key or the back button.
void leaveGame(Driver& d);

}  // namespace game::autoplay
