#pragma once
// The program's command line (see the README). Parsing never exits: a bad
// argument fills `error` so main can print one line and exit with status 2.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct CommandLine {
  bool headless = false;
  bool mute = false;
  std::optional<int> scene;
  std::string dataDir;
  std::string assetDir;
  std::vector<std::pair<std::string, int>> setInts;             // --set KEY=INT
  std::vector<std::pair<std::string, std::string>> setStrings;  // --set KEY=:TEXT
  std::optional<unsigned long long> seed;
  std::optional<int> today;  // --today YYYY-MM-DD: that day, as days since 1970-01-01
  long long frames = 0;      // 0: until quit
  std::string inputFile;
  std::string pushScript;  // --push-script FILE: scripted push client
  int autoplayLevels = 0;
  std::string dumpState;
  std::string screenshot;
  std::string logFile;
  int width = 1024, height = 768;
  bool sizeGiven = false;          // --size was given
  float dpi = 0;                   // --dpi: the screen's pixels per inch; 0: as the system says
  std::optional<bool> fullscreen;  // --fullscreen / --windowed (the last wins); none: as last left
  bool verbose = false;            // trace lines on the terminal too
  bool help = false, version = false;
  std::string error;  // non-empty: bad arguments

  static CommandLine parse(const std::vector<std::string>& args);
  static std::string usage();
  // "kidsort X.Y.Z" and the versions of the libraries it runs with, one a line.
  static std::string versionText();
};

}  // namespace app
