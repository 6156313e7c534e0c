/*
 * Polls the back key each frame and acts at most once: a press opens backScene through LoadLevel,
 * or, where no scene is set, a long enough hold quits. Releasing the key clears the hold time but
 * not used_.
 */
#include "game/shell/back_key.h"

#include <string>

#include "engine/core/context.h"
#include "engine/platform/input.h"
#include "engine/core/log.h"
#include "game/shell/load_level.h"
#include "engine/core/registry.h"

namespace game {

void BackKey::update() {
  eng::Input& in = context().input();
  if (!in.backHeld() && !in.backUp()) {
    held_ = 0;
    return;
  }
  if (used_) return;
  if (backScene >= 0 && in.backDown()) {
    used_ = true;
    if (!loadLevel) {
      eng::log("BACKKEY: no LoadLevel to open scene " + std::to_string(backScene));
      return;
    }
    loadLevel->backGameSound();
    loadLevel->openScene(backScene);
    return;
  }
  if (quitHold <= 0 || !in.backHeld()) return;
  // Each press counts from zero in its own frame: held_ is the time since then.
  held_ = in.backDown() ? 0 : held_ + context().deltaTime();
  // Summed frame times carry float rounding, so a total a hair short counts as reached: with
  // quitHold 3, 2.99995 is enough.
  if (held_ + 1e-4f >= quitHold) {
    used_ = true;
    eng::log("BACKKEY: the back key was held in the menu; quitting");
    context().quit();
  }
}

void BackKey::describe(eng::TypeBuilder<BackKey>& t) {
  t.field("loadLevel", &BackKey::loadLevel)
      .field("backScene", &BackKey::backScene)
      .field("quitHold", &BackKey::quitHold);
}

}  // namespace game
