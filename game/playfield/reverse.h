#pragma once
// Holds a text set in the scene; its one operation does nothing. The item
// creator looks it up on its object and leaves it alone.

#include <string>

#include "engine/core/component.h"

namespace eng {
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class Reverse : public eng::Component {
 public:
  std::string ReverseItemNumbers;

  void SetReverse();

  // Its scene binding: the public fields and operations by name (defined in its own source).
  static void describe(eng::TypeBuilder<Reverse>& t);
};

}  // namespace game
