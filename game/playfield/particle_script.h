#pragma once
// Spawns copies of one effect template at a given place: a spark where an
// item comes to rest, or a named effect ("ToyEffect") at the character's house.
// Callers set positionX / positionY, then call one of the two operations.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace eng {
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class ParticleScript : public eng::Component {
 public:
  int i = 0;               // running number of the sparks of this level
  bool startAnim = false;  // set in the scene; not read
  float positionX = 0;     // world x of the next spawn
  float positionY = 0;     // world y of the next spawn
  eng::Ref<eng::Object> ParticleTemplate;

  void start() override;
  // Copy named "Particle" + i; i advances.
  void transformObject();
  // Copy with the given name; i is left alone.
  void transformObjectWithName(std::string name);

  // Its scene binding: the public fields and operations by name (defined in its own source).
  static void describe(eng::TypeBuilder<ParticleScript>& t);

 private:
  eng::Object* spawn(const std::string& name);
};

}  // namespace game
