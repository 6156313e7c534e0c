#pragma once
// Audio clips and sources on SDL2_mixer. Headless and --mute runs use a silent
// backend that still reports clip lengths and "is playing" in game time, so
// the game's timing is the same with and without sound.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/asset_files.h"

namespace eng {

class AudioClip {
 public:
  AudioClip(std::string path, float lengthSeconds, void* chunk);
  ~AudioClip();
  const std::string& path() const { return path_; }
  float length() const { return length_; }  // seconds; 0 for a missing clip
  void* chunk() const { return chunk_; }    // backend handle (Mix_Chunk*); engine internal

 private:
  std::string path_;
  float length_;
  void* chunk_;
};

class Audio;

// Loads a WAV/OGG file as a clip named `path` (resources.cpp calls this), for
// `output`'s mixer when it plays for real; otherwise (silent, or none) only
// its length is read. A file that cannot be decoded gives a silent clip of
// length 0 and one log line.
std::shared_ptr<AudioClip> loadAudioClipFile(const AssetFile& file, const std::string& path, Audio* output = nullptr);
std::shared_ptr<AudioClip> emptyAudioClip(const std::string& path);

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;

  AudioSource() = default;
  AudioSource(const AudioSource& o);
  ~AudioSource() override;
  void play();  // the clip, from its start (stops the previous)
  void playOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.0f);  // overlapping
  void stop();             // stops the clip and every one-shot of this source
  bool isPlaying() const;  // the clip or any one-shot still sounding
  // A share (0 to 1) of the volume everything of this source sounds at,
  // what is playing now included: to dip music under a voice and bring it
  // back. Every clip started logs "SOUND: <clip path> <volume>" (the volume
  // before this gain).
  void setGain(float gain);
  float gain() const { return gain_; }
  void awake() override;      // plays the clip when playOnAwake
  void onDestroy() override;  // stops everything this source plays
  // Engine internal: what this source is sounding. `endsAt` is in game time
  // (Engine::time()); `serial` tells whether the mixer channel still plays
  // this voice or was handed on to another sound since.
  struct Voice {
    int channel = -1;
    double endsAt = 0;
    bool looping = false;
    bool oneShot = false;
    float volume = 1.0f;  // before the source's gain
    unsigned long long serial = 0;
  };
  mutable std::vector<Voice> voices;  // finished voices are dropped when asked

 private:
  void startVoice(const std::shared_ptr<AudioClip>& c, float vol, bool looping, bool oneShot);
  void dropFinished() const;
  float gain_ = 1.0f;
};

// Length in seconds of a plain PCM or floating-point WAV file, read from its
// header; nullopt for any other file (compressed, damaged or not a WAV),
// which must be decoded to learn its length.
std::optional<float> pcmWavSeconds(const AssetFile& file);

// Length in seconds of `bytes` of decoded audio data (0 for a bad format).
float audioDataSeconds(unsigned long long bytes, int frequency, int channels, int bytesPerSample);

// The sound output. Silent never opens a device; otherwise a window run opens
// SDL audio and the mixer, and falls back to silent (one log line) when the
// device cannot be opened. The open mixer is this object's own; sources reach
// the running one through services().audio.
class Audio {
 public:
  explicit Audio(bool silent);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;
  bool silent() const { return silent_; }
  // The open mixer (audio.cpp); null when silent.
  struct Mixer;
  Mixer* mixer() const { return mixer_.get(); }

 private:
  bool silent_;
  std::unique_ptr<Mixer> mixer_;
};

// Registers AudioSource with the scene loader.
void registerAudioComponents();

}  // namespace eng
