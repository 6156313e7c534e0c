#include "engine/core/registry.h"
#include "game/register.h"
#include "game/shell/audio_controller.h"
#include "game/shell/back_key.h"
#include "game/shell/load_level.h"
#include "game/shell/loading_script.h"
#include "game/shell/main_menu.h"
#include "game/shell/pressed_look.h"
#include "game/shell/splash.h"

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

void Splash::describe(eng::TypeBuilder<Splash>& t) { t.field("Bubble", &Splash::Bubble); }

void MainMenu::describe(eng::TypeBuilder<MainMenu>& t) {
  t.field("objectLoading", &MainMenu::objectLoading)
      .field("lastCharacter", &MainMenu::lastCharacter)
      .field("randomTimer", &MainMenu::randomTimer)
      .field("firstTime", &MainMenu::firstTime)
      .field("state", &MainMenu::state)
      .field("lumbo", &MainMenu::lumbo)
      .field("lumboFirst", &MainMenu::lumboFirst)
      .field("zarvelFirst", &MainMenu::zarvelFirst)
      .field("dopsyFirst", &MainMenu::dopsyFirst)
      .field("lumboSpr", &MainMenu::lumboSpr)
      .field("zarvelSpr", &MainMenu::zarvelSpr)
      .field("dopsySpr", &MainMenu::dopsySpr)
      .field("animation", &MainMenu::animation)
      .field("objectStart", &MainMenu::objectStart)
      .field("objectLeft", &MainMenu::objectLeft)
      .field("objectRight", &MainMenu::objectRight)
      .field("front", &MainMenu::front)
      .field("back", &MainMenu::back)
      .field("character", &MainMenu::character)
      .field("currentCharacter", &MainMenu::currentCharacter)
      .field("moveRight", &MainMenu::moveRight)
      .field("moveLeft", &MainMenu::moveLeft)
      .method("openGame", &MainMenu::openGame)
      .method("nextCharacter", &MainMenu::nextCharacter);
}

void BackKey::describe(eng::TypeBuilder<BackKey>& t) {
  t.field("loadLevel", &BackKey::loadLevel).field("backScene", &BackKey::backScene).field("quitHold", &BackKey::quitHold);
}

void PressedLook::describe(eng::TypeBuilder<PressedLook>& t) {
  t.field("scale", &PressedLook::scale).field("tint", &PressedLook::tint);
}

void registerShellComponents() {
  auto& r = eng::Registry::instance();
  r.add<AudioController>("AudioController", &AudioController::describe);
  r.add<LoadingScript>("LoadingScript", &LoadingScript::describe);
  r.add<LoadLevel>("LoadLevel", &LoadLevel::describe);
  r.add<Splash>("Splash", &Splash::describe);
  r.add<MainMenu>("MainMenu", &MainMenu::describe);
  r.add<BackKey>("BackKey", &BackKey::describe);
  r.add<PressedLook>("PressedLook", &PressedLook::describe);
}

}  // namespace game
