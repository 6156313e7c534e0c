#pragma once
// The loading overlay: a picture whose fill grows from 0 to 1 in `treshold`
// seconds while the next scene is waited for.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

namespace eng {
class Scene;
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class LoadingScript : public eng::Component {
 public:
  bool isActive = false;        // the overlay is running
  float time = 0;               // seconds since the scene was loaded when it was started
  float treshold = 1;           // loading delay, and the time the fill takes to reach 1
  eng::Ref<eng::Button> btn;    // progress picture; the Image on its object is the one that fills
  eng::Ref<eng::Image> outImg;  // frame
  eng::Ref<eng::Image> bgImg;   // background

  void start() override;
  void update() override;
  // Starts the overlay (again: the fill time restarts).
  void setActive();

  // One scene change at a time: the scene-changing button tapped first
  // claims the overlay (a game button at once, before the character's line
  // and the overlay itself), and every other one finds it claimed and does
  // nothing until the scene changes. False when it was claimed already.
  bool claim();
  bool claimed() const { return claimed_ || isActive; }
  // The overlay of `scene` (the first one found), or nullptr.
  static LoadingScript* ofScene(const eng::Scene& scene);

  // Its scene binding: the public fields and operations by name (defined in its own source).
  static void describe(eng::TypeBuilder<LoadingScript>& t);

 private:
  bool claimed_ = false;
};

}  // namespace game
