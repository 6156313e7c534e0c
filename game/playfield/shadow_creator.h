#pragma once
// Gives every item of a freshly laid-out level a drop shadow (a dark,
// half-transparent, inactive copy of the item as its first child, shifted by
// MarginX/MarginY at world z 1), then hands the level's items to the hint hand.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace eng {
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class ShadowCreator : public eng::Component {
 public:
  float MarginX = 0;  // world x offset of a shadow (scene)
  float MarginY = 0;  // world y offset of a shadow (scene)

  // Called by the level builders at the end of each layout, after Tutorial::Rebase().
  void Loop();

  eng::Object* currentHolder() const { return holder.get(); }

  // Its scene binding: the public fields and operations by name (defined in its own source).
  static void describe(eng::TypeBuilder<ShadowCreator>& t);

 private:
  eng::Ref<eng::Object> holder;  // the layout group used by the latest Loop()
};

}  // namespace game
