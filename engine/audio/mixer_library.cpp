// The sound mixer's functions, opened from its shared library on first use.
// The program does not link SDL2_mixer: its decoders and synthesisers (and
// what they pull in) would be loaded by every run, headless and muted ones
// too, before main() starts. These definitions stand in for the library's
// own; the first one called opens the library. When it cannot be opened,
// Mix_OpenAudio fails with the reason (the audio room then logs its one line
// and plays silently) and nothing else is ever reached.

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/shared_library.h"

namespace {

#define KIDSORT_MIXER_FUNCTIONS(X) \
  X(Mix_OpenAudio)                 \
  X(Mix_CloseAudio)                \
  X(Mix_QuerySpec)                 \
  X(Mix_AllocateChannels)          \
  X(Mix_LoadWAV_RW)                \
  X(Mix_FreeChunk)                 \
  X(Mix_PlayChannel)               \
  X(Mix_Volume)                    \
  X(Mix_HaltChannel)

KIDSORT_LAZY_LIBRARY(Mixer, mixer, KIDSORT_MIXER_FUNCTIONS, "sound mixer", "libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so")

}  // namespace

extern "C" {

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
  Mixer& m = mixer();
  return m.ok ? m.Mix_OpenAudio(frequency, format, channels, chunksize) : unavailable(-1);
}

void Mix_CloseAudio(void) {
  if (Mixer& m = mixer(); m.ok) m.Mix_CloseAudio();
}

int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
  Mixer& m = mixer();
  return m.ok ? m.Mix_QuerySpec(frequency, format, channels) : unavailable(0);
}

int Mix_AllocateChannels(int numchans) {
  Mixer& m = mixer();
  return m.ok ? m.Mix_AllocateChannels(numchans) : unavailable(0);
}

Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
  Mixer& m = mixer();
  if (m.ok) return m.Mix_LoadWAV_RW(src, freesrc);
  if (src && freesrc) SDL_RWclose(src);
  return unavailable<Mix_Chunk*>(nullptr);
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
  if (Mixer& m = mixer(); m.ok) m.Mix_FreeChunk(chunk);
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
  Mixer& m = mixer();
  return m.ok ? m.Mix_PlayChannel(channel, chunk, loops) : unavailable(-1);
}

int Mix_Volume(int channel, int volume) {
  Mixer& m = mixer();
  return m.ok ? m.Mix_Volume(channel, volume) : unavailable(0);
}

int Mix_HaltChannel(int channel) {
  Mixer& m = mixer();
  return m.ok ? m.Mix_HaltChannel(channel) : unavailable(0);
}

}  // extern "C"
