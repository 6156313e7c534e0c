// kidsort: reads the command line, sets the engine up, starts the first scene
// and runs the frame loop. Everything else lives in engine/ and game/.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/engine.h"
#include "engine/platform/input.h"
#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "engine/data/push_script.h"
#include "engine/platform/heap.h"
#include "engine/platform/quit_signals.h"
#include "engine/resources/resources.h"
#include "engine/state_dump.h"
#include "game/autoplay/autoplay.h"
#include "game/register.h"
#include "game/scene_numbers.h"

namespace {

// The run ended with changes the preference store could not save.
constexpr int kUnsavedStatus = 3;

// Bad command line: one line, status 2.
int usageError(const std::string& problem) {
  std::fprintf(stderr, "kidsort: %s (see kidsort --help)\n", problem.c_str());
  return 2;
}

int run(const app::CommandLine& cl) {
  namespace fs = std::filesystem;

  // Only plain files: opening a named pipe would wait for a writer.
  if (!cl.inputFile.empty() && !fs::is_regular_file(cl.inputFile))
    return usageError("cannot read the input script " + cl.inputFile);
  if (!cl.pushScript.empty() && !fs::is_regular_file(cl.pushScript))
    return usageError("cannot read the push script " + cl.pushScript);

  eng::EngineConfig config;
  config.headless = cl.headless;
  config.mute = cl.mute;
  config.screenWidth = cl.width;
  config.screenHeight = cl.height;
  config.fullscreen = cl.fullscreen;
  config.windowSizeGiven = cl.sizeGiven;
  config.pixelsPerInch = cl.dpi;
  config.windowTitle = "Kidsort";
  config.windowIcon = "Icon/kidsort_128";
  config.seed = cl.seed;
  config.today = cl.today;
  config.assetDir = cl.assetDir.empty() ? eng::Resources::defaultAssetDir() : fs::path(cl.assetDir);
  config.dataDir = cl.dataDir.empty() ? eng::Prefs::defaultDataDir() : fs::path(cl.dataDir);
  // Headless runs draw pixels only when a picture of the last frame is
  // wanted; otherwise the null backend takes each frame's draw list.
  config.drawPixels = !cl.headless || !cl.screenshot.empty();
  if (config.dataDir.empty()) {
    eng::log("PREFS: no data folder (neither XDG_DATA_HOME nor HOME is set); changes last this run only");
    config.memoryPrefs = true;
  }

  eng::Engine engine(config);
  game::registerGameComponents(engine.registry());

  for (const auto& [key, value] : cl.setInts) engine.prefs().setInt(key, value);
  for (const auto& [key, value] : cl.setStrings) engine.prefs().setString(key, value);
  engine.prefs().commit();

  // A malformed script is reported by the input layer in one line naming the line.
  if (!cl.inputFile.empty() && !engine.input().loadScript(cl.inputFile)) return 2;
  // Scripted push messaging instead of the offline client; a bad script is
  // one log line naming its line.
  if (!cl.pushScript.empty()) {
    auto client = eng::loadPushScript(cl.pushScript);
    if (!client) return 2;
    engine.setPushClient(std::move(client));
  }

  const int start = cl.scene.value_or(game::kSplashScene);
  if (!engine.loadSceneNow(start)) {
    eng::log("kidsort: cannot start scene " + std::to_string(start));
    return 1;
  }

  // It takes its frame hook off the engine when it goes: made after the
  // engine, it goes first.
  std::optional<game::Autoplay> autoplay;
  if (cl.autoplayLevels > 0) autoplay.emplace(engine, cl.autoplayLevels);
  engine.run(cl.frames);

  // Both report their own failure in the log.
  int status = 0;
  if (!cl.screenshot.empty() && !engine.screenshot(cl.screenshot)) status = 1;
  // A run that stopped at its frame limit quits too: components get their
  // quit notice and what they write then is saved.
  if (!engine.quitting()) engine.quit();
  // Changes that could not be saved (the store locked by another program, a
  // full disk) are named in the log and make the run fail.
  const bool saved = engine.prefs().commitAtExit();
  // After the quit notice, so the dump's saved keys are those the store keeps.
  if (!cl.dumpState.empty() && !eng::writeStateDump(engine, cl.dumpState)) status = 1;

  if (autoplay) {
    autoplay->printSummary();
    if (status == 0) status = autoplay->exitStatus();
  }
  if (!saved && status == 0) status = kUnsavedStatus;
  // Ended by SIGTERM, SIGINT or SIGHUP: the quit was an ordinary one, the
  // status says why it came (the shells' 128 + the signal).
  if (const int sig = eng::quitSignal()) status = 128 + sig;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  eng::setHeapPolicy();
  app::CommandLine cl = app::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!cl.error.empty()) return usageError(cl.error);
  if (cl.help) {
    std::fputs(app::CommandLine::usage().c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::fputs(app::CommandLine::versionText().c_str(), stdout);
    return 0;
  }
  eng::Log& log = eng::Log::instance();
  log.addTags({"kidsort"});
  log.setVerbose(cl.verbose);
  log.installCrashFlush();
  eng::installQuitSignals();
  if (!cl.logFile.empty() && !log.openFile(cl.logFile)) return usageError("cannot write the log file " + cl.logFile);

  try {
    return run(cl);
  } catch (const std::exception& e) {
    eng::log(std::string("kidsort: ") + e.what());
    return 1;
  }
}
