#include <string>

#include "engine/core/registry.h"
#include "game/playfield/object_animations.h"
#include "game/playfield/particle_destroyer.h"
#include "game/playfield/particle_script.h"
#include "game/playfield/reverse.h"
#include "game/playfield/shadow_creator.h"
#include "game/playfield/tutorial.h"
#include "game/register.h"

// A list of object references in a scene file: paths separated by ";".
template <>
struct eng::FieldCodec<std::vector<eng::Ref<eng::Object>>> {
  static void parse(std::vector<eng::Ref<eng::Object>>& v, std::string_view text, eng::LoadContext& c) {
    const auto paths = eng::splitList(text);
    v.assign(paths.size(), {});
    for (size_t i = 0; i < paths.size(); ++i)
      c.resolveObject(paths[i], [&v, i](eng::Object& o) {
        if (i < v.size()) v[i] = o.ref();
      });
  }
  static nlohmann::json json(const std::vector<eng::Ref<eng::Object>>& v) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& r : v) out.push_back(eng::objectRefJson(r.get()));
    return out;
  }
};

namespace game {

void ObjectAnimations::describe(eng::TypeBuilder<ObjectAnimations>& t) {
  t.field("objectSwing", &ObjectAnimations::objectSwing)
      .field("forward", &ObjectAnimations::forward)
      .field("angle", &ObjectAnimations::angle)
      .field("constant", &ObjectAnimations::constant)
      .field("changeAlpha", &ObjectAnimations::changeAlpha)
      .field("turn_smaller", &ObjectAnimations::turn_smaller)
      .field("turnSmallerScalar", &ObjectAnimations::turnSmallerScalar)
      .field("turn", &ObjectAnimations::turn)
      .field("turnSpeedScalar", &ObjectAnimations::turnSpeedScalar)
      .field("smaller", &ObjectAnimations::smaller)
      .field("smallerSpeedScalar", &ObjectAnimations::smallerSpeedScalar)
      .field("smallerSize", &ObjectAnimations::smallerSize)
      .field("bigger", &ObjectAnimations::bigger)
      .field("biggerSpeedScalar", &ObjectAnimations::biggerSpeedScalar)
      .field("smaller_changeAlpha", &ObjectAnimations::smaller_changeAlpha)
      .field("smallerChangeAlphaScalar", &ObjectAnimations::smallerChangeAlphaScalar)
      .field("bigger_changeAlpha", &ObjectAnimations::bigger_changeAlpha)
      .field("biggerChangeAlphaScalar", &ObjectAnimations::biggerChangeAlphaScalar)
      .field("turn_smaller_changeAlpha", &ObjectAnimations::turn_smaller_changeAlpha)
      .field("turnSmallerChangeAlphaScalar", &ObjectAnimations::turnSmallerChangeAlphaScalar)
      .field("delta", &ObjectAnimations::delta)
      .field("speed", &ObjectAnimations::speed)
      .method("RestartAnim", &ObjectAnimations::RestartAnim);
}

void Tutorial::describe(eng::TypeBuilder<Tutorial>& t) {
  t.field("allObjects", &Tutorial::allObjects)
      .field("FirstPosition", &Tutorial::FirstPosition)
      .field("BaseFlag", &Tutorial::BaseFlag)
      .field("Position", &Tutorial::Position)
      .field("Position2", &Tutorial::Position2)
      .field("Path", &Tutorial::Path)
      .field("LastObjFlag", &Tutorial::LastObjFlag)
      .staticField("TutorialFlag", &Tutorial::TutorialFlag)
      .staticField("RandomItemNum", &Tutorial::RandomItemNum)
      .staticField("RandomValue1", &Tutorial::RandomValue1)
      .staticField("RandomValue2", &Tutorial::RandomValue2)
      .staticField("RandomValue3", &Tutorial::RandomValue3)
      .method("Rebase", &Tutorial::Rebase)
      .method("FindLastObjects", &Tutorial::FindLastObjects);
}

void ShadowCreator::describe(eng::TypeBuilder<ShadowCreator>& t) {
  t.field("MarginX", &ShadowCreator::MarginX).field("MarginY", &ShadowCreator::MarginY).method("Loop", &ShadowCreator::Loop);
}

void ParticleScript::describe(eng::TypeBuilder<ParticleScript>& t) {
  t.field("i", &ParticleScript::i)
      .field("startAnim", &ParticleScript::startAnim)
      .field("positionX", &ParticleScript::positionX)
      .field("positionY", &ParticleScript::positionY)
      .field("ParticleTemplate", &ParticleScript::ParticleTemplate)
      .method("transformObject", &ParticleScript::transformObject)
      .method("transformObjectWithName", &ParticleScript::transformObjectWithName);
}

void ParticleDestroyer::describe(eng::TypeBuilder<ParticleDestroyer>& t) { t.field("Timer", &ParticleDestroyer::Timer); }

void Reverse::describe(eng::TypeBuilder<Reverse>& t) {
  t.field("ReverseItemNumbers", &Reverse::ReverseItemNumbers).method("SetReverse", &Reverse::SetReverse);
}

void registerPlayfieldEffectsComponents() {
  auto& r = eng::Registry::instance();
  r.add<ObjectAnimations>("ObjectAnimations", &ObjectAnimations::describe);
  r.add<Tutorial>("Tutorial", &Tutorial::describe);
  r.add<ShadowCreator>("ShadowCreator", &ShadowCreator::describe);
  r.add<ParticleScript>("ParticleScript", &ParticleScript::describe);
  r.add<ParticleDestroyer>("ParticleDestroyer", &ParticleDestroyer::describe);
  r.add<Reverse>("Reverse", &Reverse::describe);
}

}  // namespace game
