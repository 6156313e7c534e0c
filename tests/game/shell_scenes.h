#pragma once
// A throw-away asset folder for the shell tests: short silent WAV clips under
// "Audio/" and scene files written by the test, so that scene changes and a
// persistent audio controller can be exercised through the real loader.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/engine.h"
#include "headless_config.h"

namespace shell_test {

// A mono 8 kHz 16-bit PCM file of silence lasting `seconds`.
inline void writeWav(const std::filesystem::path& file, float seconds) {
  const uint32_t rate = 8000, samples = uint32_t(seconds * float(rate)), bytes = samples * 2;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  std::string silence(bytes, '\0');
  out.write(silence.data(), std::streamsize(silence.size()));
}

class AssetDir {
 public:
  AssetDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::path(::testing::TempDir()) /
            ("kidsort_shell_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "Audio");
    std::filesystem::create_directories(root_ / "scenes");
    writeWav(root_ / "Audio" / "music_0.wav", 30.0f);
    for (int i = 0; i <= 16; ++i) writeWav(root_ / "Audio" / ("s" + std::to_string(i) + ".wav"), 1.0f);
  }
  ~AssetDir() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }

  void writeScene(int number, const std::string& body) const {
    std::ofstream(root_ / "scenes" / ("scene" + std::to_string(number) + ".xml"))
        << "<scene number=\"" << number << "\" name=\"Test" << number << "\">\n"
        << body << "</scene>\n";
  }

  // Empty files are enough: the toy count only asks whether a toy's picture
  // is there.
  void writeToyPictures(const std::string& pattern, int count) const {
    std::filesystem::create_directories(root_ / "ToyRoom");
    for (int n = 0; n < count; ++n) std::ofstream(root_ / "ToyRoom" / (pattern + std::to_string(n) + ".png"));
  }

  eng::EngineConfig config(unsigned long long seed = 3) const { return test_paths::headlessConfig(seed, root_); }

 private:
  std::filesystem::path root_;
};

// The audio controller as the shell scenes carry it.
inline std::string audioControllerXml(bool persistent) {
  std::string sounds;
  for (int i = 0; i <= 16; ++i) sounds += (i ? "; " : "") + std::string("Audio/s") + std::to_string(i);
  return std::string("  <object name=\"AudioController\">\n") + "    <AudioController isPersistant=\"" +
         (persistent ? "true" : "false") +
         "\" musicSource=\"AudioController/Music\" soundSource=\"AudioController/Sound\"" +
         " musicList=\"Audio/music_0\" soundList=\"" + sounds + "\"/>\n" +
         "    <object name=\"Music\"><AudioSource loop=\"true\"/></object>\n" +
         "    <object name=\"Sound\"><AudioSource/></object>\n" + "  </object>\n";
}

// The music and sound buttons with their off marks.
inline std::string menuButtonsXml() {
  return "  <object name=\"MusicOn\"><UIRect/><Button/>\n"
         "    <object name=\"MusicOff\"><UIRect/><Image/></object>\n"
         "  </object>\n"
         "  <object name=\"SoundOn\"><UIRect/><Button/>\n"
         "    <object name=\"SoundOff\"><UIRect/><Image/></object>\n"
         "  </object>\n";
}

// The loading overlay and the scene-change component.
inline std::string loadingXml() {
  return "  <object name=\"Loading\">\n"
         "    <LoadingScript btn=\"Loading/Progress\" outImg=\"Loading/Frame\" bgImg=\"Loading/Bg\"/>\n"
         "    <object name=\"Bg\"><UIRect/><Image enabled=\"false\"/></object>\n"
         "    <object name=\"Frame\"><UIRect/><Image enabled=\"false\"/></object>\n"
         "    <object name=\"Progress\" active=\"false\"><UIRect/><Image fillAmount=\"0\"/><Button/></object>\n"
         "  </object>\n"
         "  <object name=\"Shell\"><LoadLevel objectLoading=\"Loading\"/></object>\n";
}

}  // namespace shell_test
