#pragma once
// PortraitShift: lays a group of UI objects out again on a portrait screen
// (taller than wide). The scene places them for a landscape screen; on a
// portrait one each named object's rectangle moves by `portraitShift`
// (reference pixels), so that, say, a right-hand column goes below the left
// one. It follows the screen as it turns or is resized.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class PortraitShift : public eng::Component {
 public:
  std::vector<std::string> objects;  // names of the UI objects that move together
  eng::Vec2 portraitShift{0, 0};     // added to their anchored positions on a portrait screen

  void start() override;
  void update() override;

  bool portrait() const { return portrait_; }

  static void describe(eng::TypeBuilder<PortraitShift>& t);

 private:
  void place(bool portrait);
  bool portrait_ = false;
};

}  // namespace game
