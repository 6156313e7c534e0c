#pragma once
// The autoplay's child in the game scene: picks a free item, drags it to its
// holder (now and then first to a wrong one or to empty ground), sits still
// for the hint hand now and then, and goes back to the menu once the visit's
// levels are played.

namespace eng {
class Engine;
}

namespace game::autoplay {

struct Driver;

// One frame of play in the game scene.
void gameStep(Driver& d, eng::Engine& engine);

}  // namespace game::autoplay
