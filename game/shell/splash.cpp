#include "game/shell/splash.h"

#include "engine/animation/animation.h"
#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/object.h"
#include "game/common/audio_controller.h"
#include "engine/core/registry.h"

namespace game {

void Splash::start() {
  if (auto* animator = object().getComponent<eng::Animator>()) animator->setTrigger("Splash");
  // The pop goes through the sound channel, so a child who switched sounds off
  // hears nothing here either.
  if (eng::Object* o = scene().find("AudioController")) {
    auto* ac = o->getComponent<AudioController>();
    if (ac && Bubble && ac->soundState == 1 && ac->soundSource) ac->soundSource->playOneShot(Bubble, 1.0f);
  }
  // The menu's pictures decode while the splash shows.
  context().prefetchScene(kMenuScene);
  startRoutine(openMenu());
}

eng::Routine Splash::openMenu() {
  co_await eng::wait(kMenuDelay);
  SplashFlag = true;
  context().loadScene(kMenuScene);
}

void Splash::describe(eng::TypeBuilder<Splash>& t) { t.field("Bubble", &Splash::Bubble); }

}  // namespace game
