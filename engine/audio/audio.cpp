// Sound on SDL2_mixer, with a silent backend for headless and muted runs.
// Both backends keep the same book: each voice of a source knows when it ends
// in game time, so "is playing" (which the game waits on) reads the same with
// and without a sound device.

#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include "engine/core/charconv.h"
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"

namespace eng {

namespace {
constexpr int kChannels = 32;      // one-shots overlap; a few sources play at once
constexpr int kMaxChannels = 128;  // grown on demand when every channel is busy
}  // namespace

// The open SDL_mixer output. SDL_mixer is one per process; the Audio that
// opened it owns this and is the only way to it (services().audio), so a
// clip or source that outlives its Audio finds no mixer rather than a
// closed one.
struct Audio::Mixer {
  int channels = 0;
  // Bumped each time a channel starts a sound: a voice whose serial no longer
  // matches has lost the channel to another sound and must not stop it.
  std::vector<unsigned long long> serials;
  unsigned long long nextSerial = 1;

  int play(Mix_Chunk* chunk, bool looping, float volume, unsigned long long& serial) {
    int ch = Mix_PlayChannel(-1, chunk, looping ? -1 : 0);
    if (ch < 0 && channels < kMaxChannels) {
      channels = Mix_AllocateChannels(std::min(kMaxChannels, channels + 16));
      serials.resize(size_t(std::max(channels, 0)), 0);
      ch = Mix_PlayChannel(-1, chunk, looping ? -1 : 0);
    }
    if (ch < 0 || ch >= int(serials.size())) return -1;
    Mix_Volume(ch, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    serial = serials[size_t(ch)] = nextSerial++;
    return ch;
  }

  void setVolume(int ch, unsigned long long serial, float volume) {
    if (ch >= 0 && ch < int(serials.size()) && serials[size_t(ch)] == serial)
      Mix_Volume(ch, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
  }

  void halt(int ch, unsigned long long serial) {
    if (ch >= 0 && ch < int(serials.size()) && serials[size_t(ch)] == serial) {
      Mix_HaltChannel(ch);
      serials[size_t(ch)] = 0;
    }
  }
};

namespace {
// The running engine's open mixer, if any. Clips and sources may outlive the
// Audio that played them (caches, scene teardown order): the root empties
// services() before its Audio goes, so they find none then.
Audio::Mixer* runningMixer() { return services().audio ? services().audio->mixer() : nullptr; }

double now() { return clockTime(); }

// The shortest text that reads back as `v` ("1", "1.5", "0.2").
std::string shortText(float v) {
  char buf[32];
  auto r = toChars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
}  // namespace

float audioDataSeconds(unsigned long long bytes, int frequency, int channels, int bytesPerSample) {
  if (frequency <= 0 || channels <= 0 || bytesPerSample <= 0) return 0.0f;
  return float(double(bytes) / (double(frequency) * channels * bytesPerSample));
}

// --- clips ---------------------------------------------------------------------

namespace {

uint32_t le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

namespace {

// The length of a plain PCM or floating-point WAV read from `in`, left
// wherever the header ends.
std::optional<float> pcmWavSeconds(SDL_RWops* in) {
  auto read = [in](void* to, size_t n) { return SDL_RWread(in, to, 1, n) == n; };
  const Sint64 fileSize = SDL_RWsize(in);
  unsigned char riff[12];
  if (fileSize < 0 || !read(riff, sizeof riff)) return std::nullopt;
  if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return std::nullopt;
  uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
  bool haveFormat = false;
  // Chunks until "data"; the format chunk must come first, as every writer puts it.
  for (int chunks = 0; chunks < 64; ++chunks) {
    unsigned char head[8];
    if (!read(head, sizeof head)) return std::nullopt;
    const uint32_t size = le32(head + 4);
    const Sint64 body = SDL_RWtell(in);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      unsigned char f[40] = {};
      if (size < 16 || !read(f, std::min<uint32_t>(size, sizeof f))) return std::nullopt;
      tag = le16(f);
      channels = le16(f + 2);
      rate = le32(f + 4);
      blockAlign = le16(f + 12);
      bits = le16(f + 14);
      // The extensible form names its real format in the first two bytes of its sub-format.
      if (tag == 0xFFFE) tag = size >= 26 ? le16(f + 24) : 0;
      haveFormat = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (!haveFormat) return std::nullopt;
      const bool pcm = tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      const bool real = tag == 3 && (bits == 32 || bits == 64);
      if (!(pcm || real) || channels == 0 || rate == 0 || blockAlign != channels * (bits / 8)) return std::nullopt;
      // A data chunk cut short by a damaged file plays what is there.
      const uint64_t there = uint64_t(std::max<Sint64>(0, fileSize - body));
      const uint64_t frames = std::min<uint64_t>(size, there) / blockAlign;
      if (frames == 0) return std::nullopt;
      return float(double(frames) / double(rate));
    }
    // Chunks are padded to an even length.
    if (SDL_RWseek(in, body + Sint64(size) + Sint64(size & 1), RW_SEEK_SET) < 0) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<float> pcmWavSeconds(const AssetFile& file) {
  SDL_RWops* in = openAsset(file);
  if (!in) return std::nullopt;
  auto seconds = pcmWavSeconds(in);
  SDL_RWclose(in);
  return seconds;
}

AudioClip::AudioClip(std::string path, float lengthSeconds, void* chunk)
    : path_(std::move(path)), length_(lengthSeconds), chunk_(chunk) {}

AudioClip::~AudioClip() {
  // Mix_FreeChunk also halts any channel still playing it.
  if (chunk_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
}

std::shared_ptr<AudioClip> emptyAudioClip(const std::string& path) {
  return std::make_shared<AudioClip>(path, 0.0f, nullptr);
}

std::shared_ptr<AudioClip> loadAudioClipFile(const AssetFile& file, const std::string& path, Audio* output) {
  const std::string name = file.path().string();
  std::string why;
  SDL_RWops* in = openAsset(file, &why);
  if (!in) {
    log("AUDIO: cannot decode sound " + path + " (" + name + "): " + why);
    return emptyAudioClip(path);
  }
  if (output && output->mixer()) {
    Mix_Chunk* chunk = Mix_LoadWAV_RW(in, 1);
    if (!chunk) {
      log("AUDIO: cannot decode sound " + path + " (" + name + "): " + Mix_GetError());
      return emptyAudioClip(path);
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    float seconds = audioDataSeconds(chunk->alen, freq, channels, SDL_AUDIO_BITSIZE(format) / 8);
    return std::make_shared<AudioClip>(path, seconds, chunk);
  }
  // Silent: only the length is needed. A plain PCM file gives it in its
  // header (a 4 MB music track need not be read); anything else is decoded.
  if (auto seconds = pcmWavSeconds(in)) {
    SDL_RWclose(in);
    return std::make_shared<AudioClip>(path, *seconds, nullptr);
  }
  SDL_RWseek(in, 0, RW_SEEK_SET);
  SDL_AudioSpec wav{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV_RW(in, 1, &wav, &data, &bytes)) {
    log("AUDIO: cannot decode sound " + path + " (" + name + "): " + SDL_GetError());
    return emptyAudioClip(path);
  }
  float seconds = audioDataSeconds(bytes, wav.freq, wav.channels, SDL_AUDIO_BITSIZE(wav.format) / 8);
  SDL_FreeWAV(data);
  return std::make_shared<AudioClip>(path, seconds, nullptr);
}

// --- sources ---------------------------------------------------------------------

AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), volume(o.volume), loop(o.loop), playOnAwake(o.playOnAwake), gain_(o.gain_) {}

AudioSource::~AudioSource() { stop(); }

void AudioSource::dropFinished() const {
  double t = now();
  voices.erase(
      std::remove_if(voices.begin(), voices.end(), [t](const Voice& x) { return !x.looping && t >= x.endsAt; }),
      voices.end());
}

void AudioSource::startVoice(const std::shared_ptr<AudioClip>& c, float vol, bool looping, bool oneShot) {
  dropFinished();
  // An empty clip (missing file) sounds for no time at all, looping or not.
  if (!c || c->length() <= 0.0f) return;
  // What a child hears, for tests and automation: the clip and its volume.
  log("SOUND: " + c->path() + " " + shortText(vol));
  Voice v;
  v.looping = looping;
  v.oneShot = oneShot;
  v.endsAt = now() + c->length();
  v.volume = vol;
  if (Audio::Mixer* mixer = runningMixer(); mixer && c->chunk())
    v.channel = mixer->play(static_cast<Mix_Chunk*>(c->chunk()), looping, vol * gain_, v.serial);
  voices.push_back(v);
}

void AudioSource::setGain(float gain) {
  gain_ = std::clamp(gain, 0.0f, 1.0f);
  Audio::Mixer* mixer = runningMixer();
  if (!mixer) return;
  for (const Voice& v : voices) mixer->setVolume(v.channel, v.serial, v.volume * gain_);
}

void AudioSource::play() {
  // Only the source's own clip restarts; one-shots go on.
  for (auto it = voices.begin(); it != voices.end();) {
    if (!it->oneShot) {
      if (Audio::Mixer* mixer = runningMixer()) mixer->halt(it->channel, it->serial);
      it = voices.erase(it);
    } else {
      ++it;
    }
  }
  startVoice(clip, volume, loop, false);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  startVoice(c, volume * volumeScale, false, true);
}

void AudioSource::stop() {
  Audio::Mixer* mixer = runningMixer();
  for (auto& v : voices)
    if (mixer) mixer->halt(v.channel, v.serial);
  voices.clear();
}

bool AudioSource::isPlaying() const {
  dropFinished();
  return !voices.empty();
}

void AudioSource::awake() {
  if (playOnAwake) play();
}

void AudioSource::onDestroy() { stop(); }

// --- output ------------------------------------------------------------------------

namespace {

void dropAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its own errors to the terminal: a machine without a sound
// device gets sixteen "ALSA lib ..." lines as the mixer tries two rates,
// before the one line of ours that says all there is to say. SDL opens the
// library itself when its audio starts, and only when it chose ALSA; the
// library's error handler is replaced then, before a device is opened.
void quietenAlsa() {
#ifdef __EMSCRIPTEN__
  // A web page has no ALSA, and dlopen aborts a build without dynamic linking.
  return;
#endif
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&dropAlsaError);
  dlclose(alsa);  // only the reference taken here
}

}  // namespace

Audio::Audio(bool silent) : silent_(silent) {
  if (silent_) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log(std::string("AUDIO: no sound device (") + SDL_GetError() + "); sounds are silent");
    silent_ = true;
    return;
  }
  quietenAlsa();
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0 &&
      Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log(std::string("AUDIO: cannot open the mixer (") + Mix_GetError() + "); sounds are silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    silent_ = true;
    return;
  }
  mixer_ = std::make_unique<Mixer>();
  mixer_->channels = Mix_AllocateChannels(kChannels);
  mixer_->serials.assign(size_t(std::max(mixer_->channels, 0)), 0);
}

Audio::~Audio() {
  if (!mixer_) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// --- registration ------------------------------------------------------------------

namespace {
void describeSource(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .method("play", &AudioSource::play)
      .method("stop", &AudioSource::stop);
}
}  // namespace

void registerAudioComponents() { Registry::instance().add<AudioSource>("AudioSource", &describeSource); }

FieldValue clipValue(const AudioClip* c) {
  if (!c) return nullptr;
  return c->path();
}

}  // namespace eng
