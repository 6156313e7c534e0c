/*
 * Audio without sound: clips carry only their path, with zero length and no chunk, and sources
 * ignore play and stop.
 */
#include "engine/audio.h"

#include "engine/engine_internal.h"

namespace eng {

// Empty, but make_unique in the constructor below needs the complete type.
struct Audio::Impl {};

AudioClip::AudioClip(std::string path, float lengthSeconds, void* chunk)
    : path_(std::move(path)), length_(lengthSeconds), chunk_(chunk) {}
AudioClip::~AudioClip() = default;

// The file is never opened, so a missing or damaged one gives the same clip as a good one.
std::shared_ptr<AudioClip> loadAudioClipFile(const std::filesystem::path&, const std::string& path) {
  return std::make_shared<AudioClip>(path, 0.0f, nullptr);
}
std::shared_ptr<AudioClip> emptyAudioClip(const std::string& path) {
  return std::make_shared<AudioClip>(path, 0.0f, nullptr);
}

AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), volume(o.volume), loop(o.loop), playOnAwake(o.playOnAwake) {}
AudioSource::~AudioSource() = default;
void AudioSource::play() {}
void AudioSource::playOneShot(const std::shared_ptr<AudioClip>&, float) {}
void AudioSource::stop() {}
// Always false, even straight after play(), so a wait for silence ends at once.
bool AudioSource::isPlaying() const { return false; }
void AudioSource::awake() {}
void AudioSource::onDestroy() {}

Audio::Audio(bool silent) : silent_(silent), impl_(std::make_unique<Impl>()) {}
Audio::~Audio() = default;

void registerAudioComponents() {}

}  // namespace eng
