#pragma once
// The splash scene: sets the "Splash" trigger on its own animator (the logo
// pops in), sounds the pop, and opens the main menu after 2.3 s.

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/scene_numbers.h"

namespace eng {
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class Splash : public eng::Component {
 public:
  std::shared_ptr<eng::AudioClip> Bubble;  // the pop of the logo

  static constexpr float kMenuDelay = 2.3f;  // seconds before the menu opens

  void start() override;
  eng::Routine openMenu();

  static void describe(eng::TypeBuilder<Splash>& t);

 private:
  bool SplashFlag = false;  // the menu has been asked for
};

}  // namespace game
