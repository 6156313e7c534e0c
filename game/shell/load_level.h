#pragma once
// Scene changes behind the loading overlay, the button sounds, the music
// start of the shell scenes (1 and 2), the music/sound buttons of the menu,
// and clearing the level progress when the application quits.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class AudioController;

class LoadLevel : public eng::Component {
 public:
  eng::Ref<eng::Object> objectLoading;  // carries the LoadingScript

  void start() override;
  void onApplicationQuit() override;

  // Shows the overlay and loads scene `level` after the overlay's delay.
  void openScene(int level);
  // Waits `treshold` seconds, then loads scene `level`.
  eng::Routine openSceneAsync(float treshold, int level);
  // Button sounds: clip 0 / clip 1 at volume 1.5 when an "AudioController" exists.
  void playGameSound();
  void backGameSound();

  // Its scene binding: the public fields and operations by name (defined in its own source).
  static void describe(eng::TypeBuilder<LoadLevel>& t);

 private:
  eng::Ref<AudioController> controller_;  // found when the scene started
};

}  // namespace game
