#pragma once
// Removes its own scene object `Timer` seconds after the object starts.

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace eng {
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class ParticleDestroyer : public eng::Component {
 public:
  float Timer = 2;  // seconds the object lives

  void start() override;

  // Its scene binding: the public fields and operations by name (defined in its own source).
  static void describe(eng::TypeBuilder<ParticleDestroyer>& t);

 private:
  eng::Routine Destroyer();
};

}  // namespace game
