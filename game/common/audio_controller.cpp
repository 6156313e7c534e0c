/*
 * Switches music, sounds and spoken lines on and off, starts and stops their clips, and lowers the
 * music while a line is spoken. The three switches come from the prefs; changing one writes it
 * back at once and updates its off mark in the scene. A clip requested by number passes the switch
 * test, then the lookup, then the test for a source. Starting a spoken line only moves
 * voiceEndsAt_ forward; update() compares that time with the game clock and moves the music's
 * gain, so the dip depends on update() running.
 */
#include "game/common/audio_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/common/saved_keys.h"
#include "engine/core/registry.h"

namespace game {

namespace {
constexpr int kBackgroundMusic = 0;

// The off mark over the music or sound button, when the scene has one.
void setMark(eng::Scene& scene, const char* name, bool on) {
  if (eng::Object* o = scene.find(name))
    if (auto* img = o->getComponent<eng::Image>()) img->setEnabled(on);
}

// The clip `id` of `list`, or nullptr with one log line.
const std::shared_ptr<eng::AudioClip>* clipAt(const std::vector<std::shared_ptr<eng::AudioClip>>& list, int id,
                                              const char* what) {
  // The negative test must come before the cast to size_t, which would turn -1 into a huge index.
  // An empty entry counts as missing too. The pointer returned points into the list, so it holds
  // only while the list is unchanged.
  if (id < 0 || size_t(id) >= list.size() || !list[size_t(id)]) {
    eng::log(std::string("AUDIO: no ") + what + " clip " + std::to_string(id) + " (the list holds " +
             std::to_string(list.size()) + "); nothing played");
    return nullptr;
  }
  return &list[size_t(id)];
}
}  // namespace

void AudioController::awake() {
  Singleton<AudioController>::awake();
  // The base awake can leave this object destroyed; the switches are then not read.
  if (object().isDestroyed()) return;
  // Read early too, so that components starting before this one in the same
  // frame see the stored switches.
  readStates();
}

// Reads the switches again, so a change stored since awake() is picked up before the marks are
// drawn.
void AudioController::start() {
  readStates();
  showOffMarks();
}

void AudioController::readStates() {
  const eng::Prefs& prefs = context().prefs();
  musicState = SavedKeys::musicState(prefs);
  soundState = SavedKeys::soundState(prefs);
  voiceState = SavedKeys::voiceState(prefs);
}

void AudioController::showOffMarks() const {
  setMark(scene(), "MusicOff", musicState == 0);
  setMark(scene(), "SoundOff", soundState == 0);
  setMark(scene(), "VoiceOff", voiceState == 0);
}

void AudioController::update() {
  // Under a spoken line (until it ends or the sounds are stopped) the music
  // sits duckDb lower; the gain moves there and back in duckSeconds.
  const bool speaking = soundSource && context().time() < voiceEndsAt_ && soundSource->isPlaying();
  // Decibels to a linear gain: a duckDb of 6 gives 10^(-0.3), about 0.5. A negative duckDb counts
  // as 0, so the music is never raised above its normal gain.
  const float target = speaking ? std::pow(10.0f, -std::max(duckDb, 0.0f) / 20.0f) : 1.0f;
  // The step is a share of the whole 0 to 1 range: with duckSeconds 0.5, a frame of 0.1 s moves
  // the gain by 0.2. A duckSeconds of 0 gives a step of 1, which jumps straight to the target and
  // avoids dividing by zero.
  const float step = duckSeconds > 0 ? context().deltaTime() / duckSeconds : 1.0f;
  if (musicGain_ < target)
    musicGain_ = std::min(target, musicGain_ + step);
  else
    musicGain_ = std::max(target, musicGain_ - step);
  // Compares with the source's own gain rather than last frame's value, so a source that was
  // assigned later, or whose gain was set elsewhere, is brought into line too.
  if (musicSource && musicSource->gain() != musicGain_) musicSource->setGain(musicGain_);
}

bool AudioController::isVoiceClip(int clipId) const {
  return std::find(voiceClips.begin(), voiceClips.end(), clipId) != voiceClips.end();
}

void AudioController::VoiceState() { changeVoiceState(voiceState == 0 ? 1 : 0); }

// Nothing is stopped here: the switch is tested when a line starts, so one already sounding plays
// on.
void AudioController::changeVoiceState(int state) {
  voiceState = state;
  SavedKeys::setVoiceState(context().prefs(), state);
  setMark(scene(), "VoiceOff", voiceState == 0);
}

void AudioController::MusicState() {
  eng::log(std::to_string(musicState) + "-ST");
  changeMusicState(musicState == 0 ? 1 : 0);
}

void AudioController::SoundState() { changeSoundState(soundState == 0 ? 1 : 0); }

void AudioController::changeMusicState(int state) {
  // Must be set before playMusicClip() below, which returns at once unless musicState is 1.
  musicState = state;
  SavedKeys::setMusicState(context().prefs(), state);
  if (musicState != 0) {
    playMusicClip(kBackgroundMusic, 1.0f);
    setMark(scene(), "MusicOff", false);
  } else {
    if (musicSource) musicSource->stop();
    setMark(scene(), "MusicOff", true);
  }
}

void AudioController::changeSoundState(int state) {
  soundState = state;
  SavedKeys::setSoundState(context().prefs(), state);
  if (soundState == 0) {
    // Stopping the source also ends a music dip, since update() asks whether soundSource is still
    // playing.
    if (soundSource) soundSource->stop();
    setMark(scene(), "SoundOff", true);
  } else {
    setMark(scene(), "SoundOff", false);
  }
}

void AudioController::playMusicClip(int clipId, float /*volume: the music plays at its source's volume*/) {
  if (musicState != 1) return;
  const auto* clip = clipAt(musicList, clipId, "music");
  if (!clip) return;
  if (!musicSource) {
    eng::log("AUDIO: \"" + object().name() + "\" has no musicSource; music clip " + std::to_string(clipId) +
             " not played");
    return;
  }
  musicSource->clip = *clip;
  musicSource->play();
  lastMusicClip = clipId;
  ++musicClipsPlayed;
}

void AudioController::stopMusicClip() {
  if (musicSource) musicSource->stop();
}

void AudioController::playSoundClip(int clipId, float volume) {
  if (soundState != 1) return;
  const bool voice = isVoiceClip(clipId);
  // Both switches are tested before the lookup, so a silenced clip writes no log line even when
  // its number is bad.
  if (voice && voiceState != 1) return;
  const auto* clip = clipAt(soundList, clipId, "sound");
  if (!clip) return;
  if (!soundSource) {
    eng::log("AUDIO: \"" + object().name() + "\" has no soundSource; sound clip " + std::to_string(clipId) +
             " not played");
    return;
  }
  soundSource->playOneShot(*clip, volume);
  // Lines may overlap, so the later end wins: if one line ends at 12.0 s and a shorter one started
  // over it ends at 11.5 s, the music stays low until 12.0 s.
  if (voice) voiceEndsAt_ = std::max(voiceEndsAt_, context().time() + double((*clip)->length()));
  lastSoundClip = clipId;
  lastSoundVolume = volume;
  ++soundClipsPlayed;
}

// Unlike playSoundClip(), this leaves lastSoundClip, lastSoundVolume and soundClipsPlayed alone,
// as the clip has no number, and it returns without a log line when the clip or source is missing.
void AudioController::playVoiceClip(const std::shared_ptr<eng::AudioClip>& clip, float volume) {
  if (soundState != 1 || voiceState != 1 || !clip || !soundSource) return;
  soundSource->playOneShot(clip, volume);
  voiceEndsAt_ = std::max(voiceEndsAt_, context().time() + double(clip->length()));
}

void AudioController::stopSoundClip() {
  if (soundSource) soundSource->stop();
}

void AudioController::describe(eng::TypeBuilder<AudioController>& t) {
  // The cast is needed because isPersistant is inherited: its member pointer has the base class's
  // type, while the builder works with AudioController.
  t.field("isPersistant", static_cast<bool AudioController::*>(&AudioController::isPersistant))
      .field("musicState", &AudioController::musicState)
      .field("soundState", &AudioController::soundState)
      .field("musicSource", &AudioController::musicSource)
      .field("soundSource", &AudioController::soundSource)
      .field("musicList", &AudioController::musicList)
      .field("soundList", &AudioController::soundList)
      .field("voiceState", &AudioController::voiceState)
      .field("voiceClips", &AudioController::voiceClips)
      .field("duckDb", &AudioController::duckDb)
      .field("duckSeconds", &AudioController::duckSeconds)
      .method("MusicState", &AudioController::MusicState)
      .method("SoundState", &AudioController::SoundState)
      .method("changeMusicState", &AudioController::changeMusicState)
      .method("changeSoundState", &AudioController::changeSoundState)
      .method("VoiceState", &AudioController::VoiceState)
      .method("changeVoiceState", &AudioController::changeVoiceState)
      .method("stopMusicClip", &AudioController::stopMusicClip)
      .method("stopSoundClip", &AudioController::stopSoundClip);
}

}  // namespace game
