/*
 * Guards a scene change and draws its progress. The caller takes the overlay with claim(), then
 * calls setActive() to note the start time and show the pictures; update() derives the fill from
 * the time passed since. Loading the scene is left to the caller.
 */
#include "game/shell/loading_script.h"

#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace game {

void LoadingScript::start() {
  isActive = false;
  claimed_ = false;
  // Replaces any value set before start(); another delay has to be set afterwards.
  treshold = 1;
}

bool LoadingScript::claim() {
  if (claimed()) return false;
  claimed_ = true;
  return true;
}

LoadingScript* LoadingScript::ofScene(const eng::Scene& scene) {
  LoadingScript* found = nullptr;
  scene.forEach([&](eng::Object& o) {
    // The walk visits every object, so the check keeps the first match.
    if (!found) found = o.getComponent<LoadingScript>();
  });
  return found;
}

void LoadingScript::setActive() {
  time = context().timeSinceLevelLoad();
  isActive = true;
  if (bgImg) bgImg->setEnabled(true);
  if (outImg) outImg->setEnabled(true);
  if (btn) btn->object().setActive(true);
}

void LoadingScript::update() {
  if (!isActive || !btn) return;
  auto* fill = btn->object().getComponent<eng::Image>();
  // With treshold 2 and a start at 10 s, the fill is 0.5 at 11 s. The last step may land slightly
  // above 1, and then this check ends the updates.
  if (!fill || fill->fillAmount >= 1) return;
  // A zero delay means the next scene is due at once: show the overlay full.
  fill->fillAmount = treshold > 0 ? (context().timeSinceLevelLoad() - time) / treshold : 1.0f;
}

void LoadingScript::describe(eng::TypeBuilder<LoadingScript>& t) {
  t.field("isActive", &LoadingScript::isActive)
      .field("time", &LoadingScript::time)
      .field("treshold", &LoadingScript::treshold)
      .field("btn", &LoadingScript::btn)
      .field("outImg", &LoadingScript::outImg)
      .field("bgImg", &LoadingScript::bgImg)
      .method("setActive", &LoadingScript::setActive);
}

}  // namespace game
