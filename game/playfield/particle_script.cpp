#include "game/playfield/particle_script.h"

#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace game {

void ParticleScript::start() {
  positionX = 0;
  positionY = 0;
}

eng::Object* ParticleScript::spawn(const std::string& name) {
  eng::Object* tmpl = ParticleTemplate.get();
  if (!tmpl) {
    eng::log("EFFECTS: ParticleScript on \"" + object().name() + "\" has no ParticleTemplate; \"" + name +
             "\" not spawned");
    return nullptr;
  }
  eng::Object* copy = scene().instantiate(*tmpl, eng::Vec3(positionX, positionY, 0), eng::identityQuat(), nullptr);
  copy->setName(name);
  // A template kept in the scene is usually switched off so that it neither
  // bursts nor times out by itself; the copy is the effect that is wanted.
  if (!copy->activeSelf()) copy->setActive(true);
  return copy;
}

void ParticleScript::transformObject() {
  spawn("Particle" + std::to_string(i));
  i += 1;
}

void ParticleScript::transformObjectWithName(std::string name) { spawn(name); }

void ParticleScript::describe(eng::TypeBuilder<ParticleScript>& t) {
  t.field("i", &ParticleScript::i)
      .field("startAnim", &ParticleScript::startAnim)
      .field("positionX", &ParticleScript::positionX)
      .field("positionY", &ParticleScript::positionY)
      .field("ParticleTemplate", &ParticleScript::ParticleTemplate)
      .method("transformObject", &ParticleScript::transformObject)
      .method("transformObjectWithName", &ParticleScript::transformObjectWithName);
}

}  // namespace game
