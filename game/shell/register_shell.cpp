#include "engine/registry.h"
#include "game/register.h"
#include "game/shell/audio_controller.h"
#include "game/shell/load_level.h"
#include "game/shell/loading_script.h"

namespace game {

void AudioController::describe(eng::TypeBuilder<AudioController>& t) {
  t.field("isPersistant", static_cast<bool AudioController::*>(&AudioController::isPersistant))
      .field("musicState", &AudioController::musicState)
      .field("soundState", &AudioController::soundState)
      .field("musicSource", &AudioController::musicSource)
      .field("soundSource", &AudioController::soundSource)
      .field("musicList", &AudioController::musicList)
      .field("soundList", &AudioController::soundList)
      .method("MusicState", &AudioController::MusicState)
      .method("SoundState", &AudioController::SoundState)
      .method("changeMusicState", &AudioController::changeMusicState)
      .method("changeSoundState", &AudioController::changeSoundState)
      .method("stopMusicClip", &AudioController::stopMusicClip)
      .method("stopSoundClip", &AudioController::stopSoundClip);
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

void LoadLevel::describe(eng::TypeBuilder<LoadLevel>& t) {
  t.field("objectLoading", &LoadLevel::objectLoading)
      .method("openScene", &LoadLevel::openScene)
      .method("playGameSound", &LoadLevel::playGameSound)
      .method("backGameSound", &LoadLevel::backGameSound);
}

void registerShellComponents() {
  auto& r = eng::Registry::instance();
  r.add<AudioController>("AudioController", &AudioController::describe);
  r.add<LoadingScript>("LoadingScript", &LoadingScript::describe);
  r.add<LoadLevel>("LoadLevel", &LoadLevel::describe);
}

}  // namespace game
