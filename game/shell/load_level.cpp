#include "game/shell/load_level.h"

#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/log.h"
#include "engine/ui/ui.h"
#include "game/common/audio_controller.h"
#include "game/shell/loading_script.h"
#include "game/common/saved_keys.h"
#include "game/scene_numbers.h"
#include "engine/core/registry.h"

namespace game {

namespace {
constexpr int kBackgroundMusic = 0;
constexpr int kPlaySound = 0;
constexpr int kBackSound = 1;
constexpr float kButtonVolume = 1.5f;

AudioController* findController(const eng::Scene& scene) {
  eng::Object* o = scene.find("AudioController");
  return o ? o->getComponent<AudioController>() : nullptr;
}

eng::Button* buttonOf(const eng::Scene& scene, const char* name) {
  eng::Object* o = scene.find(name);
  return o ? o->getComponent<eng::Button>() : nullptr;
}

void setMark(const eng::Scene& scene, const char* name, bool on) {
  if (eng::Object* o = scene.find(name))
    if (auto* img = o->getComponent<eng::Image>()) img->setEnabled(on);
}
}  // namespace

void LoadLevel::start() {
  AudioController* ac = findController(scene());
  controller_ = eng::refTo(ac);
  const int sceneNumber = object().scene().number();
  if (sceneNumber != kMenuScene && sceneNumber != kParentsScene) return;
  if (!ac) {
    eng::log("LOADLEVEL: scene " + std::to_string(sceneNumber) + " has no \"AudioController\"; no music");
    return;
  }
  if (sceneNumber == kMenuScene) {
    // A parent may take the two buttons off the menu, so that a child cannot
    // silence the game; the parents' zone keeps its own switches.
    if (!SavedKeys::menuSoundButtons(context().prefs())) {
      for (const char* name : {"MusicOn", "SoundOn"})
        if (eng::Object* o = scene().find(name)) o->setActive(false);
    }
    eng::Ref<AudioController> ref = controller_;
    if (eng::Button* music = buttonOf(scene(), "MusicOn")) {
      music->removeAllListeners();
      music->addListener([ref] {
        if (ref) ref->MusicState();
      });
    }
    if (eng::Button* sound = buttonOf(scene(), "SoundOn")) {
      sound->removeAllListeners();
      sound->addListener([ref] {
        if (ref) ref->changeSoundState(ref->soundState == 0 ? 1 : 0);
      });
    }
    if (!ac->musicSource || !ac->musicSource->isPlaying()) ac->playMusicClip(kBackgroundMusic, 1.0f);
    setMark(scene(), "MusicOff", ac->musicState == 0);
    setMark(scene(), "SoundOff", ac->soundState == 0);
  } else if (!ac->musicSource || !ac->musicSource->isPlaying()) {
    ac->playMusicClip(kBackgroundMusic, 1.0f);
  }
}

void LoadLevel::openScene(int level) {
  // A scene this build does not have yet keeps the child where they are,
  // without an overlay that would never go away.
  if (!context().hasScene(level)) {
    eng::log("LOADLEVEL: there is no scene " + std::to_string(level) + "; staying in scene " +
             std::to_string(object().scene().number()));
    return;
  }
  LoadingScript* overlay = objectLoading ? objectLoading->getComponent<LoadingScript>() : nullptr;
  if (!overlay) {
    eng::log("LOADLEVEL: objectLoading carries no LoadingScript; scene " + std::to_string(level) +
             " is loaded without the overlay");
    context().loadScene(level);
    return;
  }
  // A second tap while a scene change is under way (a double tap on back, a
  // game chosen in the menu) would only restart the fill or race it: the
  // change under way goes on.
  if (!overlay->claim()) return;
  overlay->setActive();
  // The new scene's pictures decode while the overlay fills.
  context().prefetchScene(level);
  startRoutine(openSceneAsync(overlay->treshold, level));
}

eng::Routine LoadLevel::openSceneAsync(float treshold, int level) {
  co_await eng::wait(treshold);
  context().loadScene(level);
}

void LoadLevel::playGameSound() {
  if (AudioController* ac = findController(scene())) ac->playSoundClip(kPlaySound, kButtonVolume);
}

void LoadLevel::backGameSound() {
  if (AudioController* ac = findController(scene())) ac->playSoundClip(kBackSound, kButtonVolume);
}

// The level orders last one run, unless a parent chose to keep them.
void LoadLevel::onApplicationQuit() {
  if (!SavedKeys::keepLevels(context().prefs())) SavedKeys::clearGameOrders(context().prefs());
}

void LoadLevel::describe(eng::TypeBuilder<LoadLevel>& t) {
  t.field("objectLoading", &LoadLevel::objectLoading)
      .method("openScene", &LoadLevel::openScene)
      .method("playGameSound", &LoadLevel::playGameSound)
      .method("backGameSound", &LoadLevel::backGameSound);
}

}  // namespace game
