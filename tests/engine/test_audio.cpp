// Audio clips and sources: lengths read from the files, "is playing" in game
// time with the silent backend, overlapping one-shots, stop, damaged files,
// and the mixer backend on SDL's dummy driver.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/services.h"
#include "engine/resources/resources.h"
#include "engine/core/scene.h"
#include "core_support.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Frame time that adds up exactly in binary, so clip ends fall on frame edges.
constexpr float kFrame = 1.0f / 64.0f;

// Writes the low byte first, the order WAV files use: 8000 is 0x1f40 and goes out as 40 1f.
void put16(std::ofstream& f, uint16_t v) { f.put(char(v & 0xff)).put(char(v >> 8)); }
// The same order for four bytes: 44100 is 0xac44 and goes out as 44 ac 00 00.
void put32(std::ofstream& f, uint32_t v) {
  for (int i = 0; i < 4; ++i) f.put(char((v >> (8 * i)) & 0xff));
}

// A PCM WAV of `frames` sample frames of a quiet saw tone.
void writeWav(const fs::path& file, int rate, int channels, int bits, uint32_t frames) {
  std::ofstream f(file, std::ios::binary);
  // The bytes of one sample frame, meaning one sample for each channel: 16-bit stereo gives 2 * 16
  // / 8 = 4.
  const uint32_t bytesPer = uint32_t(channels * bits / 8);
  const uint32_t data = frames * bytesPer;
  f.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header. The 36 is made of 4 for "WAVE", 24 for the
  // format chunk with its header, and 8 for the header of the data chunk.
  put32(f, 36 + data);
  f.write("WAVEfmt ", 8);
  put32(f, 16);
  // Format tag 1 marks plain PCM, whose format chunk has the 16 bytes announced just before.
  put16(f, 1);
  put16(f, uint16_t(channels));
  put32(f, uint32_t(rate));
  // Bytes per second, which has to agree with the rate and the frame size: 44100 * 4 = 176400 for
  // the one-second stereo file.
  put32(f, uint32_t(rate) * bytesPer);
  put16(f, uint16_t(bytesPer));
  put16(f, uint16_t(bits));
  f.write("data", 4);
  put32(f, data);
  for (uint32_t i = 0; i < frames * uint32_t(channels); ++i) {
    // 8-bit WAV samples are unsigned with silence at 128, so the tone runs from 128 to 159. 16-bit
    // samples are signed around 0, and here run from 0 to 4032.
    if (bits == 8)
      f.put(char(128 + int(i % 32)));
    else
      put16(f, uint16_t(int16_t((i % 64) * 64)));
  }
}

// Gives each test its own folder of sound files and an engine that reads its assets from there and
// plays through the silent output. Clips are asked for by path without the extension, and sources
// live on objects in the engine's scene.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerEngineComponents();
    // The process number and the test name go into the folder name, so tests running at the same
    // time do not write over each other's files.
    dir = fs::temp_directory_path() / ("kidsort_audio_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "Audio");
    writeWav(dir / "Audio" / "quarter.wav", 8000, 1, 8, 2000);    // 0.25 s
    writeWav(dir / "Audio" / "half.wav", 22050, 1, 16, 11025);    // 0.5 s
    writeWav(dir / "Audio" / "second.wav", 44100, 2, 16, 44100);  // 1 s
    EngineConfig c = coretest::testConfig(kFrame, 3);
    // The folder has to be in the configuration before the engine is built from it.
    c.assetDir = dir;
    engine = std::make_unique<Engine>(c);
    engine->newEmptyScene(0);
  }
  void TearDown() override {
    // The engine goes before the folder it reads from. The removal takes an error code so that a
    // failure there does not throw out of the teardown.
    engine.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::shared_ptr<AudioClip> clip(const std::string& name) { return engine->resources().audioClip("Audio/" + name); }
  // Makes a new object on each call, so sources taken one after another share no voices.
  AudioSource* source() { return engine->scene().createObject("Speaker")->addComponent<AudioSource>(); }
  // Frames until the source falls silent (capped).
  int framesPlaying(AudioSource* s, int cap = 1000) {
    // Counts the steps it takes itself, so frames stepped before the call are not included. The
    // cap ends the loop for a source that never falls silent, such as a looping one.
    int n = 0;
    while (s->isPlaying() && n < cap) {
      engine->step();
      ++n;
    }
    return n;
  }

  fs::path dir;
  std::unique_ptr<Engine> engine;
};

// The expected seconds are sample frames over rate, for instance 11025 / 22050 = 0.5, and do not
// depend on the number of channels or bits.
TEST_F(AudioTest, ClipLengthComesFromTheDecodedData) {
  struct Case {
    const char* name;
    float seconds;
  };
  for (const Case& c : {Case{"quarter", 0.25f}, Case{"half", 0.5f}, Case{"second", 1.0f}}) {
    SCOPED_TRACE(c.name);
    auto a = clip(c.name);
    EXPECT_EQ(a->path(), std::string("Audio/") + c.name);
    EXPECT_NEAR(a->length(), c.seconds, 1e-4f);
  }
  EXPECT_TRUE(engine->audio().silent());
}

// The bytes of a WAV file: `tag` 1 is PCM, 3 floating point, 7 mu-law;
// `before` is a chunk put between the format and the data; `claimed`
// overrides the data chunk's stated size (a file cut short).
std::string wavBytes(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t frames,
                     const std::string& before = "", std::optional<uint32_t> claimed = std::nullopt) {
  auto u16 = [](uint16_t v) { return std::string{char(v & 0xff), char(v >> 8)}; };
  // Built from two 16-bit halves, low half first, which gives the same byte order as put32.
  auto u32 = [&](uint32_t v) { return u16(uint16_t(v & 0xffff)) + u16(uint16_t(v >> 16)); };
  const uint16_t block = uint16_t(channels * bits / 8);
  const std::string data(size_t(frames) * block, '\x10');
  std::string fmt = u16(tag) + u16(channels) + u32(rate) + u32(rate * block) + u16(block) + u16(bits);
  // The RIFF size is taken from the real length of the body, so `claimed` falsifies the size of
  // the data chunk and nothing else.
  std::string body = "WAVEfmt " + u32(uint32_t(fmt.size())) + fmt + before + "data" +
                     u32(claimed.value_or(uint32_t(data.size()))) + data;
  return "RIFF" + u32(uint32_t(body.size())) + body;
}

TEST_F(AudioTest, SilentLengthIsTheFramesOverTheRateWhateverTheLayout) {
  // The chunk states 3 bytes but takes up 4 after its header, since RIFF pads odd chunks to an
  // even length. A reader that skipped just 3 would miss the start of "data". The explicit length
  // 8 keeps the zero bytes, at which a plain C string would end.
  const std::string oddChunk = std::string("LIST\x03\x00\x00\x00", 8) + "abc" + '\0';  // odd size, padded
  struct Case {
    const char* name;
    std::string bytes;
    float seconds;
    bool fromHeader;  // plain PCM or float: the header alone gives the length
  };
  // The cut-short file claims 1000000 bytes but holds 2000 frames of 2 bytes, so its length has to
  // come from what is there: 2000 / 8000 = 0.25. The mu-law file gets no answer from the header,
  // yet its clip still has to come out at 4000 / 8000 = 0.5.
  const std::vector<Case> cases{
      {"pcm8_mono", wavBytes(1, 1, 8000, 8, 2000), 0.25f, true},
      {"pcm16_stereo", wavBytes(1, 2, 44100, 16, 22050), 0.5f, true},
      {"pcm24", wavBytes(1, 1, 16000, 24, 4000), 0.25f, true},
      {"float32", wavBytes(3, 2, 32000, 32, 16000), 0.5f, true},
      {"chunk_before_data", wavBytes(1, 1, 8000, 16, 4000, oddChunk), 0.5f, true},
      {"cut_short", wavBytes(1, 1, 8000, 16, 2000, "", 1000000), 0.25f, true},
      {"mulaw", wavBytes(7, 1, 8000, 8, 4000), 0.5f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / "Audio" / (std::string(c.name) + ".wav");
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before it is read.
    std::ofstream(file, std::ios::binary) << c.bytes;
    auto header = pcmWavSeconds(file);
    EXPECT_EQ(header.has_value(), c.fromHeader);
    if (header) {
      EXPECT_NEAR(*header, c.seconds, 1e-5f);
    }
    EXPECT_NEAR(clip(c.name)->length(), c.seconds, 1e-4f);
  }
}

// The seconds are the bytes over the product of the other three numbers: 176400 / (44100 * 2 * 2)
// = 1. A zero among them gives 0 instead of a division by zero.
TEST_F(AudioTest, LengthOfAudioData) {
  EXPECT_FLOAT_EQ(audioDataSeconds(176400, 44100, 2, 2), 1.0f);
  EXPECT_FLOAT_EQ(audioDataSeconds(11025, 22050, 1, 1), 0.5f);
  EXPECT_EQ(audioDataSeconds(1000, 0, 2, 2), 0.0f);
  EXPECT_EQ(audioDataSeconds(1000, 44100, 0, 2), 0.0f);
}

TEST_F(AudioTest, DamagedOrMissingFilesGiveASilentClipAndOneLogLine) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The strings with zero bytes carry explicit lengths, as they would otherwise end at the first
  // zero. "truncated" stops before the size of its format chunk, and "notpcm" stops right after
  // the format tag.
  const std::vector<Case> cases{
      {"garbage", "this is not a sound at all, just words"},
      {"empty", ""},
      {"truncated", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16)},
      {"notpcm", std::string("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x07\x00", 22)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir / "Audio" / (std::string(c.name) + ".wav"), std::ios::binary) << c.bytes;
    // Started before the clip is loaded, so the one line counted is the one about decoding.
    LogCapture log;
    auto a = clip(c.name);
    EXPECT_EQ(a->length(), 0.0f);
    EXPECT_EQ(a->chunk(), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.containsSubstring("AUDIO: cannot decode sound Audio/" + std::string(c.name)));
    // A source given such a clip must neither fail nor count as playing, be it through play or as
    // a one-shot.
    AudioSource* s = source();
    s->clip = a;
    s->play();
    s->playOneShot(a);
    EXPECT_FALSE(s->isPlaying());
  }
  LogCapture log;
  // Loads straight from a path, without the engine's resources. Even a missing file gives a clip
  // object, with length 0, and not null.
  auto none = loadAudioClipFile(dir / "Audio" / "nowhere.wav", "Audio/nowhere");
  EXPECT_EQ(none->length(), 0.0f);
  EXPECT_TRUE(log.containsSubstring("AUDIO: cannot decode sound Audio/nowhere"));
}

// The frames are the length times 64, so 0.25 seconds give 16. A source has to be silent before
// play and sounding directly after it, without a step in between.
TEST_F(AudioTest, PlayingLastsTheClipLengthInGameTime) {
  struct Case {
    const char* clip;
    int frames;  // at 1/64 s a frame
  };
  for (const Case& c : {Case{"quarter", 16}, Case{"half", 32}, Case{"second", 64}}) {
    SCOPED_TRACE(c.clip);
    AudioSource* s = source();
    s->clip = clip(c.clip);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(framesPlaying(s), c.frames);
  }
}

// Halfway through the 32 frames, a second play begins again from the start, so 32 frames are left
// and not 16.
TEST_F(AudioTest, PlayRestartsTheClipFromItsStart) {
  AudioSource* s = source();
  s->clip = clip("half");
  s->play();
  for (int i = 0; i < 16; ++i) engine->step();
  s->play();  // again, halfway through
  EXPECT_EQ(framesPlaying(s), 32);
}

// 640 frames are 40 rounds of the quarter-second clip, so the source can only still be playing
// because it loops.
TEST_F(AudioTest, LoopingClipPlaysUntilStopped) {
  AudioSource* s = source();
  s->clip = clip("quarter");
  s->loop = true;
  s->play();
  for (int i = 0; i < 640; ++i) engine->step();  // 10 s
  EXPECT_TRUE(s->isPlaying());
  s->stop();
  EXPECT_FALSE(s->isPlaying());
}

// The first one-shot ends at frame 16. The second starts at frame 8 and ends at frame 24, which is
// 16 frames after the count begins. Voices that have ended are removed, so the list is empty
// afterwards.
TEST_F(AudioTest, OneShotsOverlapAndStopCutsThemAll) {
  AudioSource* s = source();
  s->playOneShot(clip("quarter"), 1.5f);
  for (int i = 0; i < 8; ++i) engine->step();
  s->playOneShot(clip("quarter"));  // overlaps the first: sounding until 0.375 s
  EXPECT_EQ(s->voices.size(), 2u);
  EXPECT_EQ(framesPlaying(s), 16);
  EXPECT_TRUE(s->voices.empty());

  // Two one-shots and a looping clip sound together here, and one stop has to end them all.
  s->playOneShot(clip("second"));
  s->playOneShot(clip("half"));
  s->clip = clip("second");
  s->loop = true;
  s->play();
  engine->step();
  EXPECT_TRUE(s->isPlaying());
  s->stop();
  EXPECT_FALSE(s->isPlaying());
}

// Playing again replaces the voice of the source's own clip but leaves one-shots alone. The
// one-second one-shot is the longest, so it sets the 64 frames.
TEST_F(AudioTest, PlayKeepsOneShotsGoing) {
  AudioSource* s = source();
  s->clip = clip("quarter");
  s->playOneShot(clip("second"));
  s->play();
  s->play();
  EXPECT_EQ(s->voices.size(), 2u);  // one clip voice, one one-shot
  EXPECT_EQ(framesPlaying(s), 64);
}

TEST_F(AudioTest, PlayOnAwakeAndCopies) {
  Object* o = engine->scene().createObject("Music");
  // Switched off while the component is added and filled in, so that awake comes only when the
  // clip and the flag are already set.
  o->setActive(false);
  AudioSource* s = o->addComponent<AudioSource>();
  s->clip = clip("half");
  s->playOnAwake = true;
  o->setActive(true);
  EXPECT_TRUE(s->isPlaying());
  Object* copy = engine->scene().instantiate(*o);
  AudioSource* c = copy->getComponent<AudioSource>();
  // The copy refers to the same clip object but keeps its own voices, so stopping the first source
  // leaves the copy sounding.
  EXPECT_EQ(c->clip, s->clip);
  EXPECT_EQ(c->voices.size(), 1u);  // its own voice from its own awake
  s->stop();
  EXPECT_TRUE(c->isPlaying());
  destroy(copy);
  engine->step();
}

// The real mixer, on SDL's dummy driver so a test run is never heard.
TEST_F(AudioTest, MixerBackendPlaysOnChannelsAndKeepsTheSameBook) {
  // The driver name has to be in the environment before the mixer is opened on the next line.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto mixer = std::make_unique<Audio>(false);
  if (mixer->silent()) GTEST_SKIP() << "no audio driver here";
  services().audio = mixer.get();  // this output stands in for the engine's silent one
  // Clips made under the silent output carry no chunk for the mixer, so the cache is emptied and
  // the clip is decoded again.
  engine->resources().clearCache();
  auto a = clip("half");
  ASSERT_NE(a->chunk(), nullptr);
  EXPECT_NEAR(a->length(), 0.5f, 1e-3f);
  AudioSource* s = source();
  s->clip = a;
  s->play();
  for (int i = 0; i < 40; ++i) s->playOneShot(clip("quarter"), 0.5f);  // more than the first 32 channels
  // The 40 one-shots and the voice of the clip make 41. Each needs a real channel, so the mixer
  // has to provide more than it began with.
  ASSERT_EQ(s->voices.size(), 41u);
  for (auto& v : s->voices) EXPECT_GE(v.channel, 0);
  EXPECT_TRUE(s->isPlaying());
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  // Started again so that a voice is still in use when the mixer goes away.
  s->play();
  // Clips may outlive the mixer (resource caches, teardown order): as the
  // root does, the output is taken from the services before it goes.
  services().audio = &engine->audio();
  mixer.reset();
  // The source still holds a voice from the mixer that is gone, and stopping it now goes through
  // the engine's silent output.
  s->stop();
  engine->resources().clearCache();
}

TEST_F(AudioTest, NoSoundDeviceFallsBackToSilentWithOneLine) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // The value is copied because the pointer from getenv may no longer hold once setenv changes the
  // variable.
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  LogCapture log;
  Audio a(false);
  // The variable belongs to the whole process, so it is put back directly after the constructor
  // has used it. If it was not set before, it is removed and not left empty.
  if (before)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  EXPECT_TRUE(a.silent());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.containsSubstring("sounds are silent"));
  AudioSource* s = source();  // sources go on in game time
  s->clip = clip("quarter");
  s->play();
  EXPECT_EQ(framesPlaying(s), 16);
}

// The silent output still keeps a voice for timing, but with channel -1, as no mixer channel
// stands behind it.
TEST_F(AudioTest, HeadlessNeverOpensTheMixer) {
  auto a = clip("half");
  EXPECT_EQ(a->chunk(), nullptr);  // decoded for its length only
  AudioSource* s = source();
  s->clip = a;
  s->play();
  ASSERT_EQ(s->voices.size(), 1u);
  EXPECT_EQ(s->voices[0].channel, -1);
}

}  // namespace
