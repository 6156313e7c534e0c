#pragma once
// Plays the background music and every short sound of the game by clip
// number, and remembers whether music and sound are switched on. It sits on
// the scene object "AudioController"; everyone finds it by that name.
//
// Sound clip numbers (volume scale passed by the caller; the mixer cannot
// play louder than a clip's own level, so 1.5 sounds at full volume, like 1):
//   0 play button (1.5)         1 back button (1.5)       2 item snaps into its slot (1)
//   3 wrong drop (1)            4 level complete (1)      5 unused
//   6 lumbo chosen (1.5)        7 lumbo call 1 (1.5; 1 when lumbo brings a gift)
//   8 lumbo call 2 (1.5)        9 zarvel chosen (1.5)    10 zarvel call 1 (1.5)
//  11 zarvel call 2 (1.5)      12 dopsy chosen (1.5)     13 dopsy call 1 (1.5)
//  14 dopsy call 2 (1.5)       15 item or toy picked up (1)   16 dopsy call 3 (1.5)
//  17 on: lumbo's lines during play (the scene lists them, tools/voice_lines.md says where each plays)
// Music clip 0 is the background music.
//
// The clips listed in `voiceClips` are spoken lines: the voice switch
// ("voiceState") silences them and nothing else, and while one sounds the
// music dips by `duckDb` and comes back after it, each way over
// `duckSeconds`, so the words are heard over the tune.

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/ref.h"
#include "game/common/singleton.h"

namespace eng {
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class AudioController : public Singleton<AudioController> {
 public:
  int musicState = 1;           // 1 music on, 0 off
  int soundState = 1;           // 1 sounds on, 0 off
  int voiceState = 1;           // 1 spoken lines on, 0 off
  std::vector<int> voiceClips;  // sound clip ids that are spoken lines (scene)
  float duckDb = 0;             // how far the music dips under a spoken line (scene)
  float duckSeconds = 0;        // how long the dip and the way back take (scene)
  eng::Ref<eng::AudioSource> musicSource;
  eng::Ref<eng::AudioSource> soundSource;
  std::vector<std::shared_ptr<eng::AudioClip>> musicList;
  std::vector<std::shared_ptr<eng::AudioClip>> soundList;

  // What was last asked to sound, for tests and state dumps (-1: nothing yet).
  int lastSoundClip = -1;
  float lastSoundVolume = 0;
  int soundClipsPlayed = 0;  // one-shots actually started
  int lastMusicClip = -1;
  int musicClipsPlayed = 0;  // music starts

  void awake() override;
  void start() override;
  void update() override;  // the music's dip under a spoken line

  // Toggle music (logs the state before the toggle followed by "-ST").
  void MusicState();
  // Toggle sounds.
  void SoundState();
  void changeMusicState(int state);
  void changeSoundState(int state);
  // Toggle spoken lines, and set them; music and sounds stay as they are.
  void VoiceState();
  void changeVoiceState(int state);
  bool isVoiceClip(int clipId) const;
  // The music's share of its volume now (1, or less under a spoken line).
  float musicGain() const { return musicGain_; }
  // Plays music clip `clipId` when music is on; the volume has no effect.
  void playMusicClip(int clipId, float volume = 1.0f);
  void stopMusicClip();
  // Plays sound clip `clipId` once, overlapping, when sounds are on.
  void playSoundClip(int clipId, float volume = 1.0f);
  void stopSoundClip();
  // Plays a spoken line given by clip rather than by number (the menu's
  // goodbye), as playSoundClip plays a number of voiceClips: only when
  // sounds and voices are on, with the music dipping under it.
  void playVoiceClip(const std::shared_ptr<eng::AudioClip>& clip, float volume);

  // Its scene binding: the public fields and operations by name (defined in its own source).
  static void describe(eng::TypeBuilder<AudioController>& t);

 private:
  void readStates();
  void showOffMarks() const;
  float musicGain_ = 1.0f;
  double voiceEndsAt_ = -1;  // game time the latest spoken line ends
};

}  // namespace game
