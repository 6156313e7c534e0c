// kidsort in a web page: the page's script (web/index.html) turns its query
// string into the desktop's command line (?scene=3&seed=2&autoplay=12 is
// --scene 3 --seed 2 --autoplay 12), mounts the saved data and hands the
// frames to the browser (engine/platform/web/web_host.h). The rest is the
// desktop's main(): the same options, log lines and state dump.

#include <emscripten/emscripten.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "engine/data/push_script.h"
#include "engine/engine.h"
#include "engine/platform/input.h"
#include "engine/platform/web/web_host.h"
#include "engine/render/decode_queue.h"
#include "engine/resources/resources.h"
#include "engine/state_dump.h"
#include "game/autoplay/autoplay.h"
#include "game/register.h"
#include "game/scene_numbers.h"

namespace {

// Where the page puts things (web/pre.js): the assets it fetched, and the
// data folder kept in the browser's storage.
constexpr const char* kAssetDir = "/assets";
constexpr const char* kDataDir = "/data";

// Pictures are decoded on the page's thread after each frame, while the
// frame and its decodes have taken less than this (a build without threads:
// see web/CMakeLists.txt). One decode begun is finished.
constexpr double kDecodeUntil = 0.010;

eng::Engine* running = nullptr;
game::Autoplay* autoplay = nullptr;  // as long as the engine, with --autoplay
app::CommandLine* options = nullptr;
int exitStatus = -1;
std::string lastDump;

int usageError(const std::string& problem) {
  std::fprintf(stderr, "kidsort: %s\n", problem.c_str());
  return 2;
}

void frame() {
  eng::Engine& engine = *running;
  engine.step();
  if (auto& queue = engine.resources().decodeQueue()) {
    const double left = kDecodeUntil - engine.lastFrameTotal();
    if (left > 0) queue->workFor(left);
  }
  if (engine.prefs().persistent()) eng::syncWebStorage(kDataDir);
}

bool finished() {
  const long long frames = options->frames;
  return running->quitting() || (frames > 0 && running->frameCount() >= frames);
}

// The end of a run, as the desktop's main() ends it.
void done() {
  eng::Engine& engine = *running;
  int status = 0;
  if (!options->dumpState.empty() && !eng::writeStateDump(engine, options->dumpState)) status = 1;
  if (!engine.quitting()) engine.quit();
  engine.prefs().commit();
  if (engine.prefs().persistent()) eng::syncWebStorage(kDataDir, true);
  if (autoplay) {
    autoplay->printSummary();
    if (status == 0) status = autoplay->exitStatus();
  }
  eng::Log::instance().flush();
  exitStatus = status;
}

int start(const app::CommandLine& cl) {
  eng::EngineConfig config;
  config.headless = false;
  config.mute = cl.mute;
  // The window is the page's viewport; full screen is the installed app's
  // (its manifest), never asked by the game: browsers refuse it before a touch.
  eng::webViewportSize(config.screenWidth, config.screenHeight);
  config.windowSizeGiven = true;
  config.fullscreen = false;
  config.windowTitle = "Kidsort";
  config.seed = cl.seed;
  config.today = cl.today;
  config.pixelsPerInch = cl.dpi > 0 ? cl.dpi : eng::webPixelsPerInch();
  config.assetDir = kAssetDir;
  config.dataDir = kDataDir;
  config.hostPaced = true;
  // A seeded page is an automation run: it plays as the desktop's headless
  // run of the same seed (the same lines, the same places frame for frame),
  // each animation frame counting 1/60 s however long the browser took. A
  // page opened to play has no seed and follows the clock.
  config.fixedFrames = cl.autoplayLevels > 0 || cl.seed.has_value();
  // The page says when the browser refused its storage: the store then
  // lives in memory for this visit.
  // JavaScript inside: the C++ formatter would break its "===".
  // clang-format off
  config.memoryPrefs = EM_ASM_INT({ return Module.kidsortStorage === false ? 1 : 0; }) != 0;
  // clang-format on

  running = new eng::Engine(config);
  eng::Engine& engine = *running;
  game::registerGameComponents(engine.registry());
  for (const auto& [key, value] : cl.setInts) engine.prefs().setInt(key, value);
  for (const auto& [key, value] : cl.setStrings) engine.prefs().setString(key, value);
  engine.prefs().commit();

  if (!cl.pushScript.empty()) {
    auto client = eng::loadPushScript(cl.pushScript);
    if (!client) return 2;
    engine.setPushClient(std::move(client));
  }
  const int first = cl.scene.value_or(game::kSplashScene);
  if (!engine.loadSceneNow(first)) {
    eng::log("kidsort: cannot start scene " + std::to_string(first));
    return 1;
  }
  // The first scene's data came first (web/pre.js); the rest arrives while
  // it shows, and the next scene waits for it.
  // clang-format off
  engine.setSceneLoadGate([] { return EM_ASM_INT({ return Module.kidsortAllAssets ? 1 : 0; }) != 0; });
  // clang-format on
  if (cl.autoplayLevels > 0) autoplay = new game::Autoplay(engine, cl.autoplayLevels);
  eng::runWebHost({frame, finished, done});
  return 0;
}

}  // namespace

extern "C" {

// window.kidsort.dumpState(): the --dump-state JSON of the running scene.
EMSCRIPTEN_KEEPALIVE const char* kidsort_dump_state() {
  if (!running) return "null";
  lastDump = eng::dumpState(*running).dump();
  return lastDump.c_str();
}

// window.kidsort.exitStatus(): -1 while running, then the desktop's exit status.
EMSCRIPTEN_KEEPALIVE int kidsort_exit_status() { return exitStatus; }

}  // extern "C"

int main(int argc, char** argv) {
  static app::CommandLine cl = app::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
  options = &cl;
  if (!cl.error.empty()) return exitStatus = usageError(cl.error);
  eng::Log& log = eng::Log::instance();
  log.addTags({"kidsort"});
  log.setVerbose(cl.verbose);
  // Every line to the console as --log writes it (the page's output goes to
  // console.log, a line at a time), and not a second time through stderr.
  log.setStderr(false);
  if (!log.openFile("/dev/stdout")) return exitStatus = usageError("cannot write the log to the console");
  try {
    const int status = start(cl);
    if (status != 0) exitStatus = status;
    return status;
  } catch (const std::exception& e) {
    eng::log(std::string("kidsort: ") + e.what());
    return exitStatus = 1;
  }
}
