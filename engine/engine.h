#pragma once
// The engine room: one Engine per process run (tests make one per test). It
// owns the current scene, the frame loop and every service. Components reach
// it through their scene's context (engine/core/context.h, which it
// implements); the app, tools and tests hold it directly.
//
// One frame, in order:
//   1. input is read (window events, or the scripted input of --input);
//   2. start() for components that have not started (made before this frame);
//   3. fixed steps as the accumulated time asks: physics step, trigger calls,
//      then fixedUpdate() of every enabled component;
//   4. update() of every enabled component, in hierarchy order (animations
//      and particle emitters are components: they advance here);
//   5. routines whose wait is over;
//   6. rendering (when a renderer exists), then textures made ahead for
//      pictures decoded ahead;
//   7. end of frame: preference writes are committed, destroyed objects freed,
//      a requested scene load happens.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/context.h"
#include "engine/core/services.h"
#include "engine/register_engine.h"

namespace eng {

class Log;
class Prefs;
class Random;
class Resources;
class Input;
class Physics;
class Audio;
class Renderer;
struct DrawCost;
class Platform;
class Registry;
class Camera;
class PushClient;

struct EngineConfig {
  bool headless = true;                 // no window; fixed frame time; silent audio
  bool mute = false;                    // silent audio backend even with a window
  float fixedFrameTime = 1.0f / 60.0f;  // frame time of headless runs
  int screenWidth = 1024;               // headless target / initial window size
  int screenHeight = 768;
  std::filesystem::path assetDir;          // empty: "assets" beside the binary
  std::filesystem::path dataDir;           // empty: $XDG_DATA_HOME/kidsort (or ~/.local/share/kidsort)
  std::optional<unsigned long long> seed;  // --seed; none: entropy
  bool render = true;                      // false: no renderer at all (benchmarks, logic tests)
  bool drawPixels = true;                  // headless: false draws each frame's list with the null backend
  bool memoryPrefs = false;                // true: preference store in memory only (tests)
  // Window runs: --fullscreen (true) / --windowed (false); none: as last left
  // (full screen the very first time). screenSize is the window's size only
  // when windowSizeGiven (--size); otherwise the size it was last left at.
  std::optional<bool> fullscreen;
  bool windowSizeGiven = false;
  // The frame's pixels per inch (--dpi), for a screen whose system does not
  // say (a desktop, a browser page); 0: as the platform reports, else unknown.
  // A density given here takes the frame as the whole display.
  float pixelsPerInch = 0;
  std::string windowTitle = "kidsort";
  std::string windowIcon;  // picture resource path of the window's icon; empty: none
  // The host calls step() at its own pace (a browser's animation frames, see
  // engine/platform/web/web_host.h): a window run then never sleeps to pace
  // itself, since sleeping on a page's thread only busy-waits.
  bool hostPaced = false;
  // A window run whose frames each count fixedFrameTime, as a headless run's
  // do, whatever time they took: a host's automated run (the web page's
  // autoplay) then plays exactly as the headless run of the same seed.
  bool fixedFrames = false;
  // The calendar day taken as today (days since 1970-01-01, --today); none:
  // the local wall clock's.
  std::optional<int> today;
};

class Engine final : public Context {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine. Exactly one exists at a time.
  static Engine& get();
  static bool exists();

  const EngineConfig& config() const { return config_; }

  // --- scenes -------------------------------------------------------------
  Scene& scene() override { return *scene_; }
  // Loads scene `number` from assets/scenes at the end of the current frame
  // (at once when no frame is running). Returns false when the file is missing
  // or has errors (they are logged) and the current scene stays. A load asked
  // for during a frame is checked for the file now and built at the end of the
  // frame; if the file then turns out to be damaged, the error is logged and
  // the current scene stays.
  // Loading: the new file is built aside first; only when it is sound are the
  // current objects destroyed (onDestroy), except those kept by
  // dontDestroyOnLoad, and the new ones awoken; their start() runs at the next
  // frame, before any update. timeSinceLevelLoad() restarts from 0.
  bool loadScene(int number) override;
  bool loadSceneNow(int number);
  // Whether a file for scene `number` exists (it may still be damaged).
  bool hasScene(int number) override;
  // Asks the decode worker (window runs) for every picture scene `number`
  // names, so they decode behind a loading overlay before the scene is
  // built. Builds nothing and changes nothing else; a missing or damaged
  // file is left for the load itself to report. Without a worker
  // (headless runs) it does nothing.
  void prefetchScene(int number) override;
  // Replaces the current scene with an empty one (tests build scenes in code).
  // Every object of the old scene is destroyed, kept ones included.
  Scene& newEmptyScene(int number = 0);

  // --- loop ---------------------------------------------------------------
  void step();  // runs one frame
  // Runs frames until quit() or, when maxFrames > 0, that many frames.
  void run(long long maxFrames = 0);
  // Asked during a frame: ends run() after this frame, at whose end every
  // component of an active object gets onApplicationQuit (once per engine) and
  // the preferences are committed. Asked between frames (say, after run(N)
  // returned): the quit calls happen at once.
  void quit() override;
  bool quitting() const { return quitRequested_; }
  // Called after every frame (autoplay drivers, tests).
  void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }
  // A host whose assets arrive while the first scene runs (a web page) holds
  // scene changes until `ready` says they are there: a load asked for waits,
  // frame after frame, and prefetchScene() does nothing meanwhile. Without a
  // gate (the desktop) scenes load as asked.
  void setSceneLoadGate(std::function<bool()> ready) { sceneLoadGate_ = std::move(ready); }

  // --- time ---------------------------------------------------------------
  // Frame time; inside the fixed steps it is the fixed step.
  float deltaTime() const override { return inFixedStep_ ? fixedDeltaTime() : deltaTime_; }
  static constexpr float fixedDeltaTime() { return 0.02f; }
  // Since the run started; advanced at the start of each frame, so the first
  // frame reads one frame time.
  double time() const override { return time_; }
  float timeSinceLevelLoad() const override { return float(time_ - levelLoadTime_); }
  // Frames begun so far: 0 before the first frame, 1 during the first.
  long long frameCount() const override { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }
  // Whether the platform's start-up splash is still showing. The desktop build
  // has none, so this is false unless a test sets it.
  bool splashShowing() const override { return splashShowing_; }
  void setSplashShowing(bool s) { splashShowing_ = s; }
  // Today's calendar day (days since 1970-01-01): the one set, else the
  // local wall clock's, read afresh at every call so a run goes on into the
  // next day at midnight.
  int today() const override;
  void setToday(std::optional<int> day) { config_.today = day; }
  // Whether what is drawn can be seen: false while the system has the run
  // in the background or the window is minimised or hidden. Headless runs
  // count as shown.
  bool shown() const override;
  // Work time (seconds) spent on the last frame, rendering excluded.
  double lastFrameWork() const { return lastFrameWork_; }
  // The last frame's whole time (seconds): work, drawing and showing it,
  // without the wait that paces window runs.
  double lastFrameTotal() const { return lastFrameTotal_; }

  // --- services -------------------------------------------------------------
  Log& log();
  Prefs& prefs() override;
  Random& random() override;
  Resources& resources() override;
  Input& input() override;
  Physics& physics() override;
  Audio& audio() override;
  Renderer* renderer();  // nullptr when not rendering
  Platform* platform();  // the window and its events; nullptr in headless runs
  Registry& registry();
  Camera& camera() override;
  // The push-messaging client: the offline one unless another was set
  // (--push-script). Set it before the first scene starts.
  PushClient& push() override;
  void setPushClient(std::unique_ptr<PushClient> client);

  // Write the last rendered frame as PNG. Returns false (and logs) on failure.
  bool screenshot(const std::filesystem::path& file);

 private:
  void runStarts();
  void runFixedSteps();
  void runUpdates();
  void runRoutines();
  void endOfFrame();
  void deliverQuit();
  void rememberWindow();
  void pumpPlatformEvents();
  void destroyAllObjects(bool keepPersistent);
  void updateShownScale();
  // The camera's pixel density: --dpi, else what the platform reports.
  void updateScreenDensity();
  // Steady clock readings through one frame, for its trace line.
  struct FrameMarks {
    double start, eventsEnd, workEnd, aheadStart, endStart, end;
  };
  void traceSlowFrame(const FrameMarks& marks, const DrawCost* cost);
  // The live components in walk order, with the scene and the shape of it
  // they were gathered for.
  struct PhaseList {
    std::vector<Component*> list;
    const Scene* scene = nullptr;
    unsigned long long version = 0;
    bool valid = false;
  };
  std::vector<Component*>& liveComponents(std::vector<Component*>& out) const;
  std::vector<Component*>& liveComponents(PhaseList& phase) const;

  EngineConfig config_;
  std::unique_ptr<Scene> scene_;
  struct Owned;
  std::unique_ptr<Owned> s_;
  std::optional<int> pendingScene_;
  bool inFrame_ = false;
  bool inFixedStep_ = false;
  bool quitRequested_ = false;
  bool quitDelivered_ = false;
  mutable PhaseList live_;
  std::vector<Component*> phaseRoutines_;
  std::vector<Routine::Handle> routineHandles_;
  std::vector<std::unique_ptr<Scene>> retiredScenes_;  // replaced during a frame; freed at its end
  double lastFrameStart_ = -1;                         // steady clock seconds (window runs)
  double madeAt_ = 0;                                  // steady clock seconds when the engine was made
  bool firstFrameShown_ = false;
  bool trimAfterGarbage_ = false;  // a scene was changed: trim the heap at the next frame's end
  bool splashShowing_ = false;
  float deltaTime_ = 0;
  double time_ = 0;
  double levelLoadTime_ = 0;
  double fixedAccumulator_ = 0;
  long long frameCount_ = 0;
  double lastFrameWork_ = 0;
  double lastFrameTotal_ = 0;
  std::function<void()> frameHook_;
  std::function<bool()> sceneLoadGate_;
};

// --- shortcuts for tests and tools (components use their context) ----------
inline Engine& engine() { return Engine::get(); }
inline Scene& scene() { return Engine::get().scene(); }
inline Object* find(const std::string& name) { return Engine::get().scene().find(name); }
inline float deltaTime() { return Engine::get().deltaTime(); }
inline float timeSinceLevelLoad() { return Engine::get().timeSinceLevelLoad(); }
inline void destroy(Object* o) {
  if (o) Engine::get().scene().destroy(o);
}
inline Object* instantiate(const Object& src, const Vec3& pos, const Quat& rot, Object* parent = nullptr) {
  return Engine::get().scene().instantiate(src, pos, rot, parent);
}

}  // namespace eng
