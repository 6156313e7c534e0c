#pragma once
// The back key (Escape on the desktop, the Android back key). In the scenes
// reached from the menu it goes back to the menu behind the loading overlay,
// with the back-button sound, like the on-screen back button. In the menu it
// quits, but only once it has been held for `quitHold` seconds, so that a
// child hitting keys cannot leave by accident.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class LoadLevel;

class BackKey : public eng::Component {
 public:
  eng::Ref<LoadLevel> loadLevel;  // does the scene change
  int backScene = -1;             // scene the key opens; -1: none
  float quitHold = 0;             // seconds the key must be held to quit; 0: it never quits

  void update() override;

  // How long the key has been held so far (0 when it is up).
  float heldFor() const { return held_; }

  static void describe(eng::TypeBuilder<BackKey>& t);

 private:
  float held_ = 0;
  bool used_ = false;  // one back per scene, one quit per run
};

}  // namespace game
