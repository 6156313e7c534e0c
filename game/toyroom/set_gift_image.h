#pragma once
// SetGiftImage: places the picture it sits on just outside the bottom-right
// corner of the screen, for the screen size taken when it starts.

#include "engine/core/component.h"

namespace eng {
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class SetGiftImage : public eng::Component {
 public:
  void start() override;
  // Right edge on the screen's right edge, top edge on the screen's bottom edge.
  void setImage();

  static void describe(eng::TypeBuilder<SetGiftImage>& t);

 private:
  float screen_width = 0;  // pixels, taken at start
  float screen_height = 0;
};

}  // namespace game
