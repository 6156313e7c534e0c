#pragma once
// MoveToys: on every free toy of the toy room. The child drags the toy with
// the primary pointer (the mouse button or the first touch); while it is held
// it is drawn above the others and they cannot be picked. When the pointer is
// let go every free toy stores where it now lies.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class MoveToys : public eng::Component {
 public:
  eng::Vec3 pos{0, 0, 0};       // the pointer's latest world point
  bool moveFlag = false;        // the toy follows the pointer (the holders wait for it to clear)
  std::string giftNamePattern;  // toy-name prefix ("a_toy_")
  int giftNum = 0;              // number of toys

  // Picked up and not yet let go: following the finger, or pressed and about
  // to follow. A holder never takes a toy in this state.
  bool held() const { return moveFlag || grabbed_; }

  void start() override;
  // The drag step.
  void update() override;

  // Dropped on a holder that does not take it: the toy slides down off the
  // holder (`below`: the holder's lower edge, world y) and its new place is
  // stored. Once per drop.
  void bounceOff(float below, float rate);
  bool bouncing() const { return bouncing_; }

  static void describe(eng::TypeBuilder<MoveToys>& t);

 private:
  void grab();
  void letGo();

  void storePlace();

  bool grabbed_ = false;  // the press that began this hold was on this toy
  bool dropped_ = false;  // let go by the child since the room opened (only a drop is refused)
  bool bounced_ = false;  // refused since the last grab
  bool bouncing_ = false;
  float bounceRate_ = 0;
  eng::Vec3 bounceTo_{0, 0, 0};
};

}  // namespace game
