#pragma once
// Holders: on the two holders of the toy room, the bookshelf "lib" and the
// fridge "refr". A toy let go over the holder it belongs to is put away: the
// free toy disappears, its picture in its place on the holder shows, and it
// is saved as put away, with the sound `putAwayClip` and the holder's
// animation state `takeState` (a bounce). A toy of the other holder, or of
// none, let go over it slides down off it (at `bounceRate`) with the sound
// `refuseClip`. Clip numbers and the states come from the scene.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/toyroom/toy_room.h"

namespace eng {
class Collider2D;
class Object;
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class Holders : public eng::Component {
 public:
  std::string giftNamePattern;                                    // toy-name prefix (the controller's)
  int giftNum = 0;                                                // number of toys
  std::vector<std::string> holdItemsRef = toyroom::fridgeToys();  // the fridge's toys
  std::vector<std::string> holdItemsLib = toyroom::shelfToys();   // the bookshelf's toys
  int putAwayClip = -1;
  int refuseClip = -1;
  std::string takeState;
  float bounceRate = 0;

  // The put-away check, at every physics step while a collider overlaps.
  void onTriggerStay(eng::Collider2D& other) override;
  // Shows the fridge open with every put-away toy in it ("ref" is not written).
  void openRef();

  static void describe(eng::TypeBuilder<Holders>& t);

 private:
  void putAway(eng::Object& toy);
  void refuse(eng::Object& toy);
  void play(int clip) const;
};

}  // namespace game
