#pragma once
// Item: a draggable picture of the play field. It knows the key it is
// matched by, its start place and the place of its right holder, and it moves
// itself once the finger has let go: home after a refused or missed drop,
// into the holder after an accepted one. Coming to rest in the holder counts
// the placement, plays the right-drop sound, leaves a spark and starts the
// spin-away animation.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {
class Object;
class AudioClip;
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class Item : public eng::Component {
 public:
  std::string Properity;                     // match key; a slot with the equal key accepts the item
  std::string imageName;                     // resource name of the picture (the hint hand loads it too)
  float FirstX = 0;                          // world x of the start place
  float FirstY = 0;                          // world y of the start place
  bool TouchFlag = false;                    // the finger holds the item
  int Position = 1;                          // 1 at its start place, 2 picked up, 3 accepted
  bool ControlDragFlag = false;              // set on release, cleared at the next frame
  bool BackFlag = false;                     // a slot refused the item: return it
  bool TrueSlotFlag = false;                 // the right slot accepted the item: slide in
  eng::Vec3 TrueSlot{0, 0, 0};               // world position of the right slot
  eng::Ref<eng::Object> sparkAnim;           // "EffectScript" (carries the ParticleScript)
  std::shared_ptr<eng::AudioClip> trueClip;  // kept for the scene; the sound comes from the audio controller
  float heldScale = 1;                       // how much bigger the picture is drawn while a finger holds it (scene)
  std::string wobbleState;                   // the item's animation state played on a refused drop (scene)

  void awake() override;
  void start() override;
  void update() override;

  // Takes the current world x, y as the start place.
  void setPositions();
  // One frame of the slide into the right slot.
  void MoveTrueSlot();
  // A holder refused the item: it wobbles where it is (its wobble state's
  // length) before it flies home.
  void refused();

  static void describe(eng::TypeBuilder<Item>& t);

 private:
  void MoveBack();
  void BackDistance();
  bool awayFromHome() const;
  void showHeld();
  double wobbleUntil_ = 0;  // game time the refusal wobble ends
  bool drawnHeld_ = false;
};

}  // namespace game
