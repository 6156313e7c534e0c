// Monkey: random touches on every scene of the asset folder. Each run starts
// an engine on one scene (in turn) and feeds it random presses, drags,
// releases, cancels and points off the screen, half of the presses aimed at
// objects that can be touched. After every frame the score must be in range;
// after the run, when the scene is a game scene, the level must still be
// finished by the autoplay solver. Half of the runs start with toys already
// won (free, some at stored places, or put away), so the toy room has
// something to drag; none of them may be lost unless the parents' clear was
// held. A sanitizer build adds its own reports.
//
//   monkey [--assets DIR] [--frames N] [--run-frames N] [--seed S] [--scene N]...
//
// Prints one line per finding and a summary; exit status 0 when nothing was found.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/camera.h"
#include "engine/engine.h"
#include "engine/platform/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/data/prefs.h"
#include "engine/resources/resources.h"
#include "engine/core/scene.h"
#include "game/levels/game_controller.h"
#include "game/autoplay/autoplay.h"
#include "game/playfield/drag_drop.h"
#include "game/register.h"
#include "game/common/saved_keys.h"

namespace fs = std::filesystem;

namespace {

// The solver gets this many frames to finish the level the monkey left.
constexpr long long kSolverFrames = 20000;
// The toys of the shipped scenes: "a_toy_0" to "a_toy_36".
constexpr const char* kToyPattern = "a_toy_";
constexpr int kToys = 37;

struct Options {
  fs::path assets;
  long long frames = 100000;
  long long runFrames = 3000;
  unsigned long long seed = 1;
  std::vector<int> scenes;
};

struct Totals {
  long long frames = 0, solverFrames = 0, runs = 0, solved = 0, findings = 0;
};

Totals totals;

void finding(int scene, unsigned long long seed, long long frame, const std::string& what) {
  ++totals.findings;
  std::printf("monkey: scene %d seed %llu frame %lld: %s\n", scene, seed, frame, what.c_str());
  std::fflush(stdout);
}

game::DragDrop* dragDrop(eng::Engine& engine) {
  eng::Object* o = engine.scene().find("GamePlay");
  return o ? o->getComponent<game::DragDrop>() : nullptr;
}

bool isGameScene(eng::Engine& engine) {
  eng::Object* o = engine.scene().find("GamePlay");
  return o && o->getComponent<game::DragDrop>() && o->getComponent<game::GameController>();
}

// Scene numbers of every "sceneN.xml" in the asset folder.
std::vector<int> scenesIn(const fs::path& assets) {
  std::vector<int> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(assets / "scenes", ec)) {
    const std::string n = e.path().filename().string();
    if (n.rfind("scene", 0) != 0 || e.path().extension() != ".xml") continue;
    const std::string digits = n.substr(5, n.size() - 9);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    out.push_back(std::stoi(digits));
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct Monkey {
  std::mt19937_64 gen;
  bool down = false;
  explicit Monkey(unsigned long long seed) : gen(seed) {}

  int pick(int n) { return int(gen() % unsigned(n)); }
  float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(gen); }

  // A point on the screen, now and then far off it; half the time near
  // something that can be touched.
  eng::Vec2 point(eng::Engine& engine) {
    const float w = float(engine.camera().screenWidth()), h = float(engine.camera().screenHeight());
    switch (pick(20)) {
      case 0: return {uniform(-3 * w, 0), uniform(-h, 2 * h)};                                  // left of the screen
      case 1: return {uniform(w, 4 * w), uniform(-h, 2 * h)};                                   // right of it
      case 2: return {uniform(-w, 2 * w), pick(2) ? -uniform(1, 1e6f) : h + uniform(1, 1e6f)};  // far above or below
      case 3: return {pick(2) ? 0.0f : w, pick(2) ? 0.0f : h};                                  // a corner
      default: break;
    }
    if (pick(2)) {
      std::vector<eng::Vec3> targets;
      engine.scene().forEach([&](eng::Object& o) {
        if (o.getComponent<eng::Collider2D>()) targets.push_back(o.position());
      });
      if (!targets.empty()) {
        eng::Vec3 t = targets[size_t(pick(int(targets.size())))];
        eng::Vec3 s = engine.camera().worldToScreen(t);
        return {s.x + uniform(-30, 30), s.y + uniform(-30, 30)};
      }
    }
    return {uniform(0, w), uniform(0, h)};
  }

  // One frame's worth of touching.
  void act(eng::Engine& engine) {
    eng::Input& in = engine.input();
    const int roll = pick(100);
    if (!down) {
      if (roll < 25) {
        in.press(point(engine));
        down = true;
        if (pick(8) == 0) {  // a tap within one frame
          in.release(point(engine));
          down = false;
        }
      } else if (roll < 30) {
        in.release(point(engine));  // nothing held
      } else if (roll < 32) {
        in.cancel();
      }
      return;
    }
    if (roll < 60) {
      in.move(point(engine));
    } else if (roll < 75) {
      in.release(point(engine));
      down = false;
    } else if (roll < 80) {
      in.cancel();
      down = false;
    } else if (roll < 83) {
      in.press(point(engine));  // a second press while held
    }
  }
};

void checkScore(eng::Engine& engine, int scene, unsigned long long seed, long long frame, bool& reported) {
  if (reported || !dragDrop(engine)) return;
  const int score = game::DragDrop::Score, max = game::DragDrop::MaxScore;
  if (score < 0 || score > max || max < 0 || max > 9) {
    finding(scene, seed, frame, "score " + std::to_string(score) + " of " + std::to_string(max) + " is out of range");
    reported = true;
  }
}

// Gives the child some toys before the run; returns the names of those won.
std::vector<std::string> winToys(eng::Engine& engine, Monkey& monkey) {
  using K = game::SavedKeys;
  std::vector<std::string> won;
  if (monkey.pick(2)) return won;
  eng::Prefs& prefs = engine.prefs();
  for (int n = 0; n < kToys; ++n) {
    const int roll = monkey.pick(10);
    if (roll < 4) continue;
    const std::string t = K::toyName(kToyPattern, n);
    prefs.setInt(t, roll < 8 ? K::kToyFree : K::kToyPutAway);
    if (roll < 6) {  // a stored place, now and then far off the screen
      const float range = monkey.pick(4) ? 8.0f : 1000.0f;
      prefs.setString(K::toyKey(t, K::ToyField::X), std::to_string(monkey.uniform(-range, range)));
      prefs.setString(K::toyKey(t, K::ToyField::Y), std::to_string(monkey.uniform(-range, range)));
    }
    won.push_back(t);
  }
  return won;
}

// Every toy won before the run is still won, unless the parents cleared the room.
void checkToys(eng::Engine& engine, const std::vector<std::string>& won, const eng::LogCapture& log, int scene,
               unsigned long long seed, long long frame) {
  if (log.containsSubstring("toy room cleared")) return;
  for (const std::string& t : won) {
    const int state = engine.prefs().getInt(t);
    if (state != game::SavedKeys::kToyFree && state != game::SavedKeys::kToyPutAway)
      finding(scene, seed, frame, "toy " + t + " was won and is now in state " + std::to_string(state));
  }
}

void oneRun(const Options& opt, int scene, unsigned long long seed, long long frames) {
  eng::EngineConfig config;
  config.headless = true;
  config.render = false;
  config.memoryPrefs = true;
  config.seed = seed;
  config.assetDir = opt.assets;
  eng::Engine engine(config);
  game::registerGameComponents(engine.registry());
  Monkey monkey(seed);
  engine.prefs().setInt("game_type", 1 + monkey.pick(3));
  const std::vector<std::string> won = winToys(engine, monkey);
  eng::LogCapture log;
  if (!engine.loadSceneNow(scene)) {
    finding(scene, seed, 0, "the scene does not load");
    return;
  }
  ++totals.runs;
  bool reported = false;
  long long f = 0;
  for (; f < frames && !engine.quitting(); ++f) {
    monkey.act(engine);
    engine.step();
    checkScore(engine, scene, seed, f + 1, reported);
  }
  totals.frames += f;
  checkToys(engine, won, log, scene, seed, f);
  if (engine.quitting() || !isGameScene(engine)) return;

  // The child walks away; the solver must still be able to finish the level.
  if (monkey.down) engine.input().release(monkey.point(engine));
  engine.step();
  game::Autoplay solver(engine, 1);
  long long s = 0;
  for (; s < kSolverFrames && !engine.quitting(); ++s) {
    engine.step();
    checkScore(engine, scene, seed, f + s + 1, reported);
  }
  totals.solverFrames += s;
  checkToys(engine, won, log, scene, seed, f + s);
  if (solver.exitStatus() != 0)
    finding(scene, seed, f + s, "the level left by the monkey cannot be finished");
  else
    ++totals.solved;
}

bool parse(int argc, char** argv, Options& opt) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--assets" && (v = value()))
      opt.assets = v;
    else if (a == "--frames" && (v = value()))
      opt.frames = std::atoll(v);
    else if (a == "--run-frames" && (v = value()))
      opt.runFrames = std::atoll(v);
    else if (a == "--seed" && (v = value()))
      opt.seed = std::strtoull(v, nullptr, 10);
    else if (a == "--scene" && (v = value()))
      opt.scenes.push_back(std::atoi(v));
    else {
      std::fprintf(stderr, "usage: monkey [--assets DIR] [--frames N] [--run-frames N] [--seed S] [--scene N]...\n");
      return false;
    }
  }
  return opt.frames > 0 && opt.runFrames > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, opt)) return 2;
  if (opt.assets.empty()) opt.assets = eng::Resources::defaultAssetDir();
  if (opt.scenes.empty()) opt.scenes = scenesIn(opt.assets);
  if (opt.scenes.empty()) {
    std::fprintf(stderr, "monkey: no scenes in %s\n", (opt.assets / "scenes").c_str());
    return 2;
  }
  // The game's own lines would drown the findings.
  eng::Log::instance().setStderr(false);

  long long cycleStart = 0;
  for (long long run = 0; totals.frames < opt.frames; ++run) {
    const size_t at = size_t(run) % opt.scenes.size();
    if (at == 0) {
      if (run > 0 && totals.frames == cycleStart) break;  // no scene plays a single frame
      cycleStart = totals.frames;
    }
    oneRun(opt, opt.scenes[at], opt.seed + (unsigned long long)run,
           std::min(opt.runFrames, opt.frames - totals.frames));
  }
  std::string scenes;
  for (int s : opt.scenes) scenes += (scenes.empty() ? "" : " ") + std::to_string(s);
  std::printf(
      "monkey: %lld frames in %lld runs on scenes %s, %lld levels finished by the solver in %lld frames, "
      "%lld findings\n",
      totals.frames, totals.runs, scenes.c_str(), totals.solved, totals.solverFrames, totals.findings);
  return totals.findings == 0 ? 0 : 1;
}
