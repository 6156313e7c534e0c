#pragma once
// The hint hand on "TutorialOrigin". When the child has been idle (decided by
// DragDrop) the hand glides to an item, shows a half-transparent copy of it
// and carries the copy to the item's right slot; half a second later the
// copy hides and the hand jumps back. Three such hints are prepared per level
// (one plays per trigger, moved per frame), and a last-item hint is given once
// per level (moved per fixed step).
//
// Children of the hand: child 0 is the scene's hand picture; the hint copies
// "CloneItem"<n> become children 1, 2, 3 and the last-item copy child 4.
//
// The hand object itself moves in straight lines; what the child sees bends
// around the other items on the way (a drawing offset of the hand picture
// and the copies that is zero at both ends of each leg), so the carried copy
// does not slide over the items still to be sorted.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class Tutorial : public eng::Component {
 public:
  std::vector<eng::Ref<eng::Object>> allObjects;  // items examined by the last-item search
  eng::Vec3 FirstPosition{0, 0, 0};               // the hand's rest place (world)

  static inline bool TutorialFlag = false;  // a hint of the three may play now
  static inline int RandomItemNum = 0;      // which hint plays: 1, 2, anything else = 3

  bool BaseFlag = false;     // the three-hint motion is allowed
  int Position = 0;          // three-hint phase: 0 to the item, 1 to the slot, 2 done
  int Position2 = 0;         // last-item phase: 0 to the item, 1 to the slot, 2 done
  std::string Path;          // picture folder of the items (scene; "ShapeObjects/Game3/" for game type 3)
  bool LastObjFlag = false;  // the last-item hint is active in this level

  static inline int RandomValue1 = 0;  // list indices of the three hint items
  static inline int RandomValue2 = 0;
  static inline int RandomValue3 = 0;

  void start() override;
  void update() override;       // three-hint motion
  void fixedUpdate() override;  // last-item motion

  // New level: rest place taken again, flags reset, new RandomItemNum.
  void Rebase();
  // Prepares the three hints from the level's items "Item1", "Item2", ... in order.
  void GetValues(const std::vector<eng::Object*>& list, bool flag);
  // Prepares and starts the hint for the one item left.
  void FindLastObjects() { findLastObjects(); }
  // The same; false (and nothing started) when no item qualifies, for
  // example the last one while it is locked after a wrong drop.
  bool findLastObjects();

  // The match key of the item the next hint trigger will show (the one
  // after RandomItemNum advances), or "" before the hints are prepared.
  std::string nextHintKey() const;
  // After the prepared hints are spent: the hand shows the `turn`-th item
  // still free (counted round) going to its holder, moved like the
  // last-item hint. False when no item is free.
  bool freeItemHint(int turn);

  // Targets, for tests and tools (k = 1, 2, 3; anything else = the last-item target).
  eng::Vec3 targetItem(int k) const;
  eng::Vec3 targetSlot(int k) const;
  eng::Object* lastCopy() const { return TutorialObj1.get(); }

  // Its scene binding: the public fields and operations by name (defined in its own source).
  static void describe(eng::TypeBuilder<Tutorial>& t);

 private:
  void startStep();
  void Reset();
  eng::Routine ResetDelay();
  // Makes the hidden copy of `item` named "CloneItem" + index; scaleFirst
  // sets the item's scale before parenting (the last-item copy) instead of after.
  eng::Object* copyItem(eng::Object& item, int index, bool scaleFirst, int logKind);
  // Moves the hand 8 % of the way to `target`; true when within 0.1 in x and y.
  bool moveToward(const eng::Vec3& target);
  void setChildRenderer(size_t index, bool on);
  // The drawn detour of the leg toward `target`: chosen when a leg starts
  // (`from` is where the hand was), then followed as the hand gets closer.
  void bendToward(const eng::Vec3& from, const eng::Vec3& target);
  void setDrawnOffset(eng::Vec2 offset);
  std::vector<eng::Object*> obstacles() const;

  eng::Vec3 TargetItem1{0, 0, 0}, TargetItem2{0, 0, 0}, TargetItem3{0, 0, 0};
  eng::Vec3 TargetItemLast{0, 0, 0};
  eng::Vec3 TargetSlot1{0, 0, 0}, TargetSlot2{0, 0, 0}, TargetSlot3{0, 0, 0};
  eng::Vec3 TargetSlotLast{0, 0, 0};
  eng::Ref<eng::Object> TutorialObj1;  // the copy made most recently
  std::string hintKeys_[3];            // match keys of the three prepared hint items
  eng::Ref<eng::Object> againCopy_;    // the copy of the latest free-item hint

  std::vector<eng::Ref<eng::Object>> levelItems_;  // the items the drawn path keeps clear of
  eng::Vec3 legFrom_{0, 0, 0}, legTo_{0, 0, 0};
  bool legActive_ = false;
  float bend_ = 0.0f;            // sideways reach of the drawn path at its middle (world units)
  eng::Vec2 drawnOffset_{0, 0};  // what the hand picture and the copies are drawn off by now
};

}  // namespace game
