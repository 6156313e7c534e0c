#pragma once
// SliderButton: the hold-to-open gate of the parents' zone. A child's tap
// opens nothing: the button has to be held for about 1.8 s while a slider
// fills and the text "Hold" shows; letting go runs the slider back, first
// quickly, then slowly. The press and release of the button are bound to
// ParentZoneButtonDrag and ParentZoneDragButtonExit in the scene description.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/scene_numbers.h"

namespace eng {
class Image;
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

// One frame of a hold counter c (seconds held; a slider shows half of it),
// shared by every hold-to-confirm control of the shell.
struct HoldFrame {
  enum class Text { Keep, Show, Hide };
  float fill = 0;          // fill amount for this frame: c x 0.5 from before the change
  Text text = Text::Keep;  // what to do with the "Hold" text
  bool held = false;       // the frame was a held one
  int whole = 0;           // held frames: the whole part of c after the change
  bool full = false;       // held frames: the whole part reached 2 (c is back at 0)
};
// Held: a press starts at 0.2, c grows by dt, and a whole part of exactly 2
// means full (c goes back to 0). Released: c falls by dt down to 0.2, then by
// dt / 3; at 0 or below the text is hidden. `wasHeld` carries whether the
// frame before was held: only an unbroken hold counts, so a press that
// follows a release starts again at 0.2 whatever the draining slider still
// shows. Otherwise taps whose presses outlast their gaps would add up to a
// full slider.
HoldFrame holdStep(float& counter, bool& wasHeld, float dt, bool held);

class SliderButton : public eng::Component {
 public:
  eng::Ref<eng::Image> ParentSlider;       // the slider picture; its fill shows the progress
  eng::Ref<eng::Object> ParentZoneButton;  // the button itself; not read
  bool ParentZoneActivity = false;         // true while the button is held
  // Scene opened when the slider is full. The gate leads to the parents' zone
  // (scene 2 in the menu's description); the game scene is the value the
  // gate has always had.
  int scene = kGameScene;

  void start() override;
  void update() override;

  void ParentZoneButtonDrag();      // press
  void ParentZoneDragButtonExit();  // release, or leaving the button
  void ExitToParentZone();          // does nothing
  void openScene(int scene);        // loads that scene at once

  float counter() const { return ParentZoneCounter; }

  static void describe(eng::TypeBuilder<SliderButton>& t);

 private:
  float ParentZoneCounter = 0;  // seconds held
  bool wasHeld_ = false;        // the last frame was a held one
};

}  // namespace game
