#pragma once
// DragDrop: the play field's touch side and the level end. It picks the item
// under the first touch, drags it under the finger and lets it go; it keeps
// the level's score in class-wide fields, starts the hint hand when the child
// is idle, and when every item is placed it advances the saved level order,
// counts down to the next toy, plays the reward animation (the character
// rises with the toy, the toy flies to the house), fades the screen and asks
// the game controller for the next level.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {
class Object;
class Animation;
class Sprite;
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class DragDrop : public eng::Component {
 public:
  eng::Ref<eng::Object> track;        // kept for the scene; not read
  eng::Ref<eng::Object> fade;         // full-screen fade; Animation with a state "fade"
  eng::Ref<eng::Object> lumbo_house;  // the character's house; its default clip pops it in
  eng::Ref<eng::Object> lumbo_gift;   // the character rising with the gift
  eng::Ref<eng::Object> toy;          // picture of the won toy, a child of lumbo_gift
  eng::Vec3 toy_first{0, 0, 0};       // toy's local position at level end
  eng::Vec3 toy_last{0, 0, 0};        // where the toy flies to
  eng::Vec3 lumbo_first{0, 0, 0};     // character's rest position
  eng::Vec3 lumbo_last{0, 0, 0};      // top of the character's rise
  bool toyAnim = false;               // the house effect has run
  bool toyAnimHouse = true;           // the toy is flying to the house
  bool send_lumbo = false;            // the character is on its way back down

  static inline bool DragFlag = false;             // a touch is in progress
  static inline eng::Vec3 TouchPosition{0, 0, 0};  // world point of the last release
  static inline int Score = 0;                     // items still to place
  static inline int MaxScore = 0;                  // items in this level

  bool FinishFlag = false;                    // the level-end sequence has started
  float TutorialCounter = 0;                  // idle seconds for the hint hand
  bool LastObjFlag = false;                   // the last-item hint was given this level
  eng::Ref<eng::Animation> levelUpAnimation;  // the fade's animation, taken at level end
  int gift = 2;                               // levels to finish before the next toy
  bool giftAnim = false;                      // the reward animation is running
  bool giftAnimForward = true;                // the reward animation is rising
  float consVal = 0;                          // 1: the character is pausing at the top
  int giftNum = 0;                            // number of toys
  std::string giftNamePattern;                // prefix of toy names and toy keys
  // The reward's look (scene): at the top the gift opens (the character's
  // picture becomes giftOpenSprite) and the toy is drawn toyViewShare of the
  // camera view's height tall, standing on the box; it shrinks back on its
  // way to the house and leaves a sparkle behind (a burst of the emitters
  // under `trail` every trailEvery seconds).
  std::shared_ptr<eng::Sprite> giftOpenSprite;
  float toyViewShare = 0;
  eng::Ref<eng::Object> trail;
  float trailEvery = 0;

  void start() override;
  void update() override;

  // The house effect of the reward animation.
  eng::Routine showHomeAnim();

  // The item held by the finger, if any.
  eng::Object* currentItem() const { return CurrentItem.get(); }

  // Called by the play-field reset before the next level is laid out: a drag
  // in progress ends as if the finger had lifted, and idle time starts afresh.
  void levelReset();
  // Called when no level could be laid out after a level end: the fade
  // cover is taken away again so the board and its buttons stay usable.
  void uncover();

  static void describe(eng::TypeBuilder<DragDrop>& t);

 private:
  void rewardStep();
  void showToy(bool big);  // one frame of the toy's growth at the top (big) or shrink in flight
  void emitTrail();
  void endRewardLook();
  void touchStep(bool level);
  void hintTimer();
  void helpAgain(float dt);
  void FinishLevel();
  eng::Routine FinishDelay();
  eng::Routine BaseDelay(unsigned grab);
  void releaseHeld();
  void boundToyCount();

  eng::Ref<eng::Object> CurrentItem;
  float giftAnimTime = 0;
  // Counts the touches that took an item (and level resets), so a delayed
  // release lets go only of the item it was started for.
  unsigned grabs_ = 0;
  std::shared_ptr<eng::Sprite> giftClosed_;  // the character's picture before the gift opened
  float trailClock_ = 0;
  float helpIdle_ = 0;  // untouched seconds, for the hints given after the prepared ones
  int helpTurn_ = 0;    // which free item the next of those shows
};

}  // namespace game
