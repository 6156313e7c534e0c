#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/audio/audio.h"
#include "engine/platform/camera.h"
#include "engine/platform/input.h"
#include "engine/animation/animation.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/data/prefs.h"
#include "engine/render/picture_decoder.h"
#include "engine/data/push.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/render/renderer.h"
#include "engine/render/render_backend.h"
#include "engine/render/sdl/sdl_backend.h"
#include "engine/platform/clock.h"
#include "engine/platform/heap.h"
#include "engine/platform/platform.h"
#include "engine/platform/quit_signals.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/resources/resources.h"
#include "engine/resources/scene_file.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "engine/platform/window_state.h"

namespace eng {

namespace {

Engine* current = nullptr;

// A stall (a debugger, a slow disk) must not fire dozens of fixed steps at once.
constexpr double kMaxFrameTime = 0.1;
// Fixed steps and timed waits compare sums of float frame times; this keeps
// "30 frames of 1/60 s" equal to 0.5 s.
constexpr double kTimeEpsilon = 1e-5;
// Shortest frame of a window run (see Engine::step).
constexpr double kWindowFramePeriod = 1.0 / 60.0;
}  // namespace

void registerEngineComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  registerSpriteComponents();
  registerUiComponents();
  registerPhysicsComponents();
  registerAudioComponents();
  registerAnimationComponents();
  registerParticleComponents();
}

// What the engine owns and makes; services() hands the rooms plain pointers into it.
struct Engine::Owned {
  std::unique_ptr<Prefs> prefs;
  std::unique_ptr<Random> random;
  std::unique_ptr<Resources> resources;
  std::unique_ptr<Input> input;
  std::unique_ptr<Physics> physics;
  std::unique_ptr<Audio> audio;
  std::unique_ptr<Platform> platform;  // window runs: the window, its events, life events
  std::unique_ptr<Renderer> renderer;  // drawn before the platform's window goes
  bool inBackground = false;           // hidden by the system: nothing is drawn
  std::unique_ptr<PushClient> push;    // made when first asked for
  Camera camera;
};

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), scene_(std::make_unique<Scene>(0)), s_(std::make_unique<Owned>()) {
  scene_->setContext(this);
  madeAt_ = clockSeconds();
  if (current) eng::log("ENGINE: a second engine was made; it replaces the first as the running one");
  current = this;
  resetServices();
  services().clock = this;
  services().camera = &s_->camera;
  registerEngineComponents();
  Registry::instance().resetShared();
  if (config_.assetDir.empty()) config_.assetDir = Resources::defaultAssetDir();
  if (config_.dataDir.empty() && !config_.memoryPrefs) config_.dataDir = Prefs::defaultDataDir();
  if (config_.fixedFrameTime <= 0 || !std::isfinite(config_.fixedFrameTime)) {
    eng::log("ENGINE: frame time must be positive; using 1/60 s");
    config_.fixedFrameTime = 1.0f / 60.0f;
  }

  Log::instance();
  s_->prefs = std::make_unique<Prefs>(config_.memoryPrefs ? std::filesystem::path() : config_.dataDir);
  s_->random = std::make_unique<Random>(config_.seed ? std::optional<uint64_t>(*config_.seed) : std::nullopt);
  s_->resources = std::make_unique<Resources>(config_.assetDir);
  s_->input = std::make_unique<Input>();
  s_->physics = std::make_unique<Physics>();
  services().random = s_->random.get();
  services().resources = s_->resources.get();
  services().input = s_->input.get();
  services().physics = s_->physics.get();
  s_->audio = std::make_unique<Audio>(config_.headless || config_.mute);
  services().audio = s_->audio.get();
  s_->camera.setScreenSize(config_.screenWidth, config_.screenHeight);
  if (config_.render) {
    WindowOptions window;
    if (!config_.headless) {
      std::optional<std::pair<int, int>> size;
      if (config_.windowSizeGiven) size = std::pair(config_.screenWidth, config_.screenHeight);
      WindowState chosen =
          WindowMemory::choose(*s_->prefs, config_.fullscreen, size, {true, config_.screenWidth, config_.screenHeight});
      window.fullscreen = chosen.fullscreen;
      window.width = chosen.width;
      window.height = chosen.height;
      window.title = config_.windowTitle;
      if (!config_.windowIcon.empty())
        if (auto icon = s_->resources->file(config_.windowIcon, {".png"})) {
          // Through the picture reader's bounds, at a size the window system takes.
          std::string why;
          window.icon = readWindowIcon(*icon, &why);
          if (window.icon.empty())
            eng::log("RENDER: cannot read the window icon " + icon->path().string() + ": " + why);
        }
    }
    if (!config_.headless) {
      s_->platform = makeSdlPlatform(window);
      if (s_->platform->windowOpen()) {
        auto backend = makeSdlWindowBackend(s_->platform->nativeWindow());
        if (backend->ready())
          s_->renderer = std::make_unique<Renderer>(std::move(backend));
        else
          s_->platform->closeWindow();
      }
    }
    // Nothing on screen (no window, or it cannot be drawn in): drawing goes
    // off-screen so the frame goes on, and a window run ends at its next
    // event pump. Headless runs that write no screenshot draw no pixels.
    if (!s_->renderer)
      s_->renderer = std::make_unique<Renderer>(config_.screenWidth, config_.screenHeight, config_.drawPixels);
  }
  // Window runs decode pictures ahead of use on a worker thread; headless
  // runs decode only what a screenshot draws, when it draws it.
  if (!config_.headless && s_->renderer) {
    s_->resources->startBackgroundDecoding();
    s_->renderer->setDecodeQueue(s_->resources->decodeQueue());
  }
  // The camera takes the target's size at each frame; a window opened full
  // screen has the desktop's already, and the pictures the first scene asks
  // for ahead are decoded for it, not for the windowed size asked.
  if (s_->renderer) s_->camera.setScreenSize(s_->renderer->width(), s_->renderer->height());
  updateScreenDensity();
  updateShownScale();
}

void Engine::updateScreenDensity() {
  if (config_.pixelsPerInch > 0 && std::isfinite(config_.pixelsPerInch)) {
    s_->camera.setPixelsPerInch(config_.pixelsPerInch);
    s_->camera.setDisplayInches(0);
    return;
  }
  std::optional<ScreenDensity> d;
  if (s_->platform) d = s_->platform->screenDensity();
  s_->camera.setPixelsPerInch(d ? d->pixelsPerInch : 0);
  s_->camera.setDisplayInches(d ? d->displayInches : 0);
}

void Engine::updateShownScale() { s_->resources->setShownScale(1.0f / (s_->camera.unitsPerPixel() * kPixelsPerUnit)); }

Engine::~Engine() {
  // Components are torn down while every service still exists (colliders leave
  // the physics world, sources stop their voices).
  destroyAllObjects(false);
  scene_->collectGarbage();
  for (auto& r : retiredScenes_) r->collectGarbage();
  retiredScenes_.clear();
  scene_.reset();
  // Whatever the push client still has queued runs now (it only logs).
  s_->push.reset();
  if (s_->prefs) s_->prefs->commit();
  // The rooms lose their access to the services before the services go (a
  // later engine that replaced this one keeps its own).
  if (current == this) resetServices();
  s_->renderer.reset();
  s_->platform.reset();
  s_->audio.reset();
  s_->physics.reset();
  s_->input.reset();
  s_->resources.reset();
  s_->random.reset();
  s_->prefs.reset();
  if (current == this) current = nullptr;
}

Engine& Engine::get() {
  if (!current) throw std::logic_error("no engine is running");
  return *current;
}

bool Engine::exists() { return current != nullptr; }

// --- scenes -----------------------------------------------------------------

void Engine::destroyAllObjects(bool keepPersistent) { scene_->destroyRoots(keepPersistent); }

bool Engine::loadScene(int number) {
  if (!inFrame_) return loadSceneNow(number);
  const std::string path = "scenes/scene" + std::to_string(number);
  if (!resources().locate(path, {".xml"})) {
    eng::log("ENGINE: no scene " + std::to_string(number) + " (" + path + ".xml)");
    return false;
  }
  pendingScene_ = number;
  return true;
}

bool Engine::hasScene(int number) {
  return resources().locate("scenes/scene" + std::to_string(number), {".xml"}).has_value();
}

namespace {
// Pictures drawn scaled are asked for at the size they will be drawn: the
// worker's decode then serves the first frame as it is (a background drawn
// a little over the screen would otherwise be decoded again, at once).
void requestDrawnSizes(Resources& resources, const std::vector<std::shared_ptr<Object>>& objects) {
  for (const auto& o : objects) {
    if (auto* r = o->getComponent<SpriteRenderer>(); r && r->sprite) {
      const Vec3 s = o->lossyScale();
      resources.requestAhead(*r->sprite, std::fabs(s.x), std::fabs(s.y));
    }
    requestDrawnSizes(resources, o->children());
  }
}

// Pictures the scene's components will choose at run time (see
// Component::askForPictures), on active objects and inactive ones alike.
void askComponentsForPictures(const std::vector<std::shared_ptr<Object>>& objects) {
  for (const auto& o : objects) {
    for (const auto& c : o->components())
      if (c) callGuarded(c.get(), "askForPictures", [&] { c->askForPictures(); });
    askComponentsForPictures(o->children());
  }
}
}  // namespace

bool Engine::loadSceneNow(int number) {
  const std::string path = "scenes/scene" + std::to_string(number);
  const std::string fileName = path + ".xml";
  auto file = resources().file(path, {".xml"});
  if (!file) {
    eng::log("ENGINE: no scene " + std::to_string(number) + " (" + fileName + ")");
    return false;
  }
  std::string text;
  PreparedScene prepared;
  SceneLoadError error;
  if (!readSceneFile(*file, fileName, text, &error)) {
    eng::log("ENGINE: cannot read " + error.text());
    return false;
  }
  // Pictures the new scene does not name are released once it is in place.
  resources().beginSceneNames();
  resources().holdRequests();
  if (!prepareSceneText(text, fileName, *scene_, prepared, &error)) {
    resources().releaseRequests();
    resources().endSceneNames(false);
    eng::log("ENGINE: scene not loaded: " + error.text());
    return false;
  }
  requestDrawnSizes(resources(), prepared.roots);
  resources().endObjectNames();
  // Named too, so what an overlay's prefetch decoded for them is kept.
  askComponentsForPictures(prepared.roots);
  resources().releaseRequests();
  resources().endSceneNames(true);
  if (s_->renderer) s_->renderer->dropReleasedTextures();
  destroyAllObjects(true);
  commitPreparedScene(prepared, *scene_);
  scene_->setNumber(number);
  levelLoadTime_ = time_;
  for (const auto& r : prepared.roots) r->runPendingAwakes();
  trimAfterGarbage_ = true;
  return true;
}

void Engine::prefetchScene(int number) {
  if (!resources().decodeQueue()) return;
  if (sceneLoadGate_ && !sceneLoadGate_()) return;
  const std::string path = "scenes/scene" + std::to_string(number);
  auto file = resources().locate(path, {".xml"});
  std::string text;
  if (!file || !readSceneFile(*file, path + ".xml", text, nullptr)) return;
  // Building the file aside looks up every picture it names, which asks the
  // worker for each; the objects are dropped unseen (no lifecycle call).
  PreparedScene aside;
  resources().holdRequests();
  if (prepareSceneText(text, path + ".xml", *scene_, aside, nullptr)) {
    requestDrawnSizes(resources(), aside.roots);
    askComponentsForPictures(aside.roots);
  }
  resources().releaseRequests();
}

Scene& Engine::newEmptyScene(int number) {
  destroyAllObjects(false);
  if (inFrame_) {
    retiredScenes_.push_back(std::move(scene_));
  } else {
    scene_->collectGarbage();
  }
  scene_ = std::make_unique<Scene>(number);
  scene_->setContext(this);
  levelLoadTime_ = time_;
  return *scene_;
}

// --- loop -------------------------------------------------------------------

// A window frame that took longer than its period: a trace line (the --log
// file, and the terminal with --verbose) that says where the time went.
void Engine::traceSlowFrame(const FrameMarks& m, const DrawCost* cost) {
  const DrawCost none;
  const DrawCost& c = cost ? *cost : none;
  const double render = m.aheadStart - m.workEnd;
  char line[320];
  std::snprintf(
      line, sizeof line,
      "slow frame %lld: %.1f ms = events %.1f + work %.1f + list %.1f + draw %.1f (pictures %.1f: %d decoded "
      "here, %d textures of %.1f M pixels) + present %.1f (%.1f M pixels) + ahead %.1f (%d textures) + end %.1f",
      frameCount_, (m.end - m.start) * 1e3, (m.eventsEnd - m.start) * 1e3, (m.workEnd - m.eventsEnd) * 1e3,
      std::max(0.0, render - c.draw - c.present) * 1e3, c.draw * 1e3, c.pictures * 1e3, c.decodedHere, c.texturesMade,
      double(c.pixelsMade) / 1e6, c.present * 1e3, double(c.pixelsShown) / 1e6, (m.endStart - m.aheadStart) * 1e3,
      c.madeAhead, (m.end - m.endStart) * 1e3);
  eng::log(line);
}

// The phases walk one list of the live components, kept from frame to frame
// so that a steady frame allocates nothing here, and gathered again only when
// the scene's shape has changed since (objects or components made, removed
// or (de)activated): a steady frame does not walk the scene. The list is
// gathered again only at the start of a phase's walk, never during one, and
// phases never run inside each other (step() is not re-entrant), so a change
// made by a component during a walk shows from the next walk on.
std::vector<Component*>& Engine::liveComponents(std::vector<Component*>& out) const {
  out.clear();
  scene_->forEach([&](Object& o) {
    if (o.isDestroyed()) return;
    for (const auto& c : o.components()) {
      if (c->isDestroyed()) continue;
      out.push_back(c.get());
    }
  });
  return out;
}

std::vector<Component*>& Engine::liveComponents(PhaseList& phase) const {
  if (!phase.valid || phase.scene != scene_.get() || phase.version != structureVersion()) {
    liveComponents(phase.list);
    phase.scene = scene_.get();
    phase.version = structureVersion();
    phase.valid = true;
  }
  return phase.list;
}

void Engine::runStarts() {
  for (Component* c : liveComponents(live_)) {
    if (c->isDestroyed() || c->started() || !c->awoken() || !c->enabled()) continue;
    if (c->createdFrame() >= frameCount_) continue;  // made during this frame: next frame
    if (!c->object().activeInHierarchy()) continue;
    c->markStarted();
    callGuarded(c, "start", [c] { c->start(); });
  }
}

void Engine::runFixedSteps() {
  fixedAccumulator_ += deltaTime_;
  while (fixedAccumulator_ + kTimeEpsilon >= fixedDeltaTime()) {
    fixedAccumulator_ -= fixedDeltaTime();
    inFixedStep_ = true;
    try {
      physics().step(fixedDeltaTime());
    } catch (...) {
      eng::log("ERROR: physics step: " + describeError(std::current_exception()));
    }
    for (Component* c : liveComponents(live_)) {
      if (c->isDestroyed() || !c->started() || !c->enabled() || !c->object().activeInHierarchy()) continue;
      callGuarded(c, "fixedUpdate", [c] { c->fixedUpdate(); });
    }
    inFixedStep_ = false;
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void Engine::runUpdates() {
  for (Component* c : liveComponents(live_)) {
    if (c->isDestroyed() || !c->started() || !c->enabled() || !c->object().activeInHierarchy()) continue;
    callGuarded(c, "update", [c] { c->update(); });
  }
}

void Engine::runRoutines() {
  phaseRoutines_.clear();
  for (Component* c : liveComponents(live_))
    if (!c->isDestroyed() && c->routineCount() > 0) phaseRoutines_.push_back(c);
  for (Component* c : phaseRoutines_) {
    auto& handles = routineHandles_;
    handles.clear();
    for (const Routine& r : c->routines()) handles.push_back(r.handle());
    for (Routine::Handle h : handles) {
      // An earlier resume may have stopped it, destroyed the component or
      // deactivated the object.
      if (c->isDestroyed() || !c->object().activeInHierarchy()) break;
      auto& list = c->routines();
      auto owned = [&] {
        for (auto& r : list)
          if (r.handle() == h) return true;
        return false;
      };
      if (!owned() || h.done()) continue;
      auto& p = h.promise();
      if (frameCount_ <= p.frameAt) continue;
      if (!p.waitFrame && time_ + kTimeEpsilon < p.resumeAt) continue;
      h.resume();
      if (!h.done()) continue;
      std::exception_ptr error = p.error;
      auto& after = c->routines();
      for (auto it = after.begin(); it != after.end(); ++it) {
        if (it->handle() == h) {
          after.erase(it);
          break;
        }
      }
      if (error) reportError(&c->object(), c, "routine", error);
    }
  }
}

int Engine::today() const { return config_.today ? *config_.today : localCalendarDay(); }

bool Engine::shown() const { return !s_->inBackground && (!s_->platform || s_->platform->windowShown()); }

void Engine::deliverQuit() {
  if (quitDelivered_) return;
  quitDelivered_ = true;
  std::vector<Component*> all;
  for (Component* c : liveComponents(all)) {
    if (c->isDestroyed() || !c->awoken()) continue;
    callGuarded(c, "onApplicationQuit", [c] { c->onApplicationQuit(); });
  }
  prefs().commit();
}

// Full screen or not, and the window's size, are opened as left next time.
void Engine::rememberWindow() {
  if (auto state = s_->platform->windowState()) WindowMemory::remember(prefs(), *state);
}

void Engine::pumpPlatformEvents() {
  if (s_->renderer) {
    s_->renderer->updateTargetSize();
    s_->camera.setScreenSize(s_->renderer->width(), s_->renderer->height());
  }
  const PlatformEvents ev = s_->platform->pumpEvents(*s_->input, s_->camera.screenWidth(), s_->camera.screenHeight());
  if (ev.quit || ev.terminating) quit();
  if (ev.windowChanged && s_->renderer) s_->renderer->showWholeNextFrame();
  if (ev.windowChanged) updateScreenDensity();  // the window may have moved to another display
  if (ev.enteringBackground) {
    // The system may end a hidden run without a word: what is set is saved now.
    eng::log("PLATFORM: entering the background");
    prefs().commit();
  }
  if (ev.enteredBackground) s_->inBackground = true;
  if (ev.enteredForeground || ev.enteringForeground) {
    if (s_->inBackground) eng::log("PLATFORM: back in the foreground");
    s_->inBackground = false;
    // The time away is not one long frame: this one counts as an ordinary one.
    time_ += kWindowFramePeriod - deltaTime_;
    deltaTime_ = float(kWindowFramePeriod);
    if (s_->renderer) s_->renderer->showWholeNextFrame();
  }
  if (ev.lowMemory) {
    eng::log("PLATFORM: low memory; textures not drawn now are freed");
    if (s_->renderer) s_->renderer->dropUnusedTextures();
  }
  rememberWindow();
}

void Engine::endOfFrame() {
  // A quit signal that came before or during this frame quits the run as the
  // window's close button does.
  if (quitSignal() != 0) quitRequested_ = true;
  if (quitRequested_) deliverQuit();
  try {
    prefs().commit();
  } catch (...) {
    eng::log("ERROR: preferences commit: " + describeError(std::current_exception()));
  }
  scene_->collectGarbage();
  for (auto& r : retiredScenes_) r->collectGarbage();
  retiredScenes_.clear();
  if (trimAfterGarbage_) {
    // The frame after a scene change: the old scene's objects and pictures
    // are freed by now, and the heap gives their memory back.
    trimAfterGarbage_ = false;
    trimHeap();
  }
  // Held until the gate opens: the scene goes on meanwhile.
  if (pendingScene_ && !quitRequested_ && sceneLoadGate_ && !sceneLoadGate_()) return;
  if (pendingScene_ && !quitRequested_) {
    int n = *pendingScene_;
    pendingScene_.reset();
    inFrame_ = false;
    loadSceneNow(n);
  }
  pendingScene_.reset();
}

void Engine::step() {
  if (inFrame_) {
    eng::log("ENGINE: step() called from inside a frame; ignored");
    return;
  }
  // The frame's log lines are written together when it ends (one write per sink).
  LogHold holdLog;
  inFrame_ = true;
  const double frameStart = clockSeconds();
  if (config_.headless || config_.fixedFrames) {
    deltaTime_ = config_.fixedFrameTime;
  } else {
    double dt = lastFrameStart_ < 0 ? 1.0 / 60.0 : frameStart - lastFrameStart_;
    if (dt > kMaxFrameTime) dt = kMaxFrameTime;
    if (dt < 0) dt = 0;
    deltaTime_ = float(dt);
  }
  lastFrameStart_ = frameStart;
  ++frameCount_;
  time_ += deltaTime_;

  // 1. input
  if (s_->platform) pumpPlatformEvents();
  const double eventsEnd = clockSeconds();
  input().beginFrame(frameCount_);
  if (s_->push) s_->push->beginFrame(frameCount_);
  // 2.-5. starts, fixed steps, updates, routines
  runStarts();
  runFixedSteps();
  runUpdates();
  runRoutines();
  const double workEnd = clockSeconds();
  lastFrameWork_ = workEnd - frameStart;
  // 6. rendering
  const DrawCost* drawCost = nullptr;
  if (s_->renderer && !s_->inBackground) {
    try {
      s_->renderer->render(*scene_, s_->camera);
      drawCost = &s_->renderer->backend().lastCost();
    } catch (...) {
      eng::log("ERROR: rendering: " + describeError(std::current_exception()));
    }
    // How long a window takes to show something: a trace line (the file
    // and --verbose), with the clock reading so a caller that noted the
    // clock before starting the program can count from there.
    if (!config_.headless && !firstFrameShown_) {
      firstFrameShown_ = true;
      const double now = clockSeconds();
      char line[160];
      std::snprintf(line, sizeof line, "first frame shown %.1f ms after the engine started (steady clock %.6f s)",
                    (now - madeAt_) * 1e3, now);
      eng::log(line);
    }
  }
  // Pictures decoded ahead get their textures now, a few a frame, so the
  // frame that first shows them (a level change, a new scene) only draws.
  const double aheadStart = clockSeconds();
  if (s_->renderer && !s_->inBackground && resources().decodeQueue())
    s_->renderer->makeTexturesAhead(frameStart, aheadStart, [this](long long maxPixels, bool* leftWaiting) {
      return resources().nextDecoded(maxPixels, leftWaiting);
    });
  // 7. end of frame
  const double endStart = clockSeconds();
  endOfFrame();
  const double frameEnd = clockSeconds();
  lastFrameWork_ += frameEnd - endStart;
  lastFrameTotal_ = frameEnd - frameStart;
  if (!config_.headless && lastFrameTotal_ > kWindowFramePeriod && frameCount_ > 1)
    traceSlowFrame({frameStart, eventsEnd, workEnd, aheadStart, endStart, frameEnd}, drawCost);
  updateShownScale();
  // A window without vsync (software fallback) would otherwise spin at full
  // speed; 60 frames a second is all the game needs.
  if (!config_.headless && !config_.hostPaced) {
    const double left = kWindowFramePeriod - (clockSeconds() - frameStart);
    if (left > 0.0005) sleepSeconds(left);
  }
  inFrame_ = false;
  if (frameHook_) {
    try {
      frameHook_();
    } catch (...) {
      eng::log("ERROR: frame hook: " + describeError(std::current_exception()));
    }
  }
}

void Engine::run(long long maxFrames) {
  long long frames = 0;
  while (!quitRequested_ && (maxFrames <= 0 || frames < maxFrames)) {
    step();
    ++frames;
  }
}

void Engine::quit() {
  quitRequested_ = true;
  if (!inFrame_) deliverQuit();
}

// --- services -----------------------------------------------------------------

Log& Engine::log() { return Log::instance(); }
Prefs& Engine::prefs() { return *s_->prefs; }
Random& Engine::random() { return *s_->random; }
Resources& Engine::resources() { return *s_->resources; }
Input& Engine::input() { return *s_->input; }
Physics& Engine::physics() { return *s_->physics; }
Audio& Engine::audio() { return *s_->audio; }
Renderer* Engine::renderer() { return s_->renderer.get(); }
Platform* Engine::platform() { return s_->platform.get(); }
Registry& Engine::registry() { return Registry::instance(); }
Camera& Engine::camera() { return s_->camera; }

PushClient& Engine::push() {
  if (!s_->push) s_->push = std::make_unique<OfflinePushClient>();
  return *s_->push;
}

void Engine::setPushClient(std::unique_ptr<PushClient> client) { s_->push = std::move(client); }

bool Engine::screenshot(const std::filesystem::path& file) {
  if (!s_->renderer) {
    eng::log("ENGINE: no screenshot: nothing is rendered in this run");
    return false;
  }
  return s_->renderer->savePng(file);
}

}  // namespace eng
