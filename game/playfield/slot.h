#pragma once
// Slot: a holder's judge. When a dropped item rests on the holder's trigger,
// an item with the same key is accepted (it then slides in by itself) and any
// other is refused with the wrong-drop sound and sent home. Items touching
// the holder while no finger is down get a short lock: a "_" put in front of
// their name, which the drag controller never picks, lifted after 1 s.

#include <string>

#include "engine/core/component.h"

namespace eng {
class Object;
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class Slot : public eng::Component {
 public:
  std::string Properity;  // the key this slot accepts

  void onTriggerEnter(eng::Collider2D& other) override;
  void onTriggerStay(eng::Collider2D& other) override;
  void onTriggerExit(eng::Collider2D& other) override;

  // Key of the last item judged here, and the collider name of the latest
  // contact (what a lifted lock restores).
  const std::string& itemProperity() const { return ItemProperity; }
  const std::string& lastName() const { return name; }

  static void describe(eng::TypeBuilder<Slot>& t);

 private:
  void contactEdge(eng::Collider2D& other, const char* text);
  eng::Routine Invoker(eng::Ref<eng::Object> other);

  std::string ItemProperity;
  std::string name;
};

}  // namespace game
