// The window path: a windowed engine on SDL's dummy video driver, fed SDL
// mouse and finger events as a desktop or a touch screen would send them,
// reaches the game exactly as the same drag written as scripted input does.
// The drag takes an item of the first colour level to its holder; what the
// game did with it (where the item was at every frame of the drag, the lines
// it wrote, the item placed in the holder) must be the same on all three paths.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/data/prefs.h"
#include "engine/engine.h"
#include "engine/platform/input.h"
#include "engine/platform/camera.h"
#include "game/playfield/drag_drop.h"
#include "game/playfield/item.h"
#include "game/playfield/slot.h"
#include "game/register.h"
#include "test_paths.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr unsigned long long kSeed = 7;

enum class Path { Script, Mouse, Finger };
const char* nameOf(Path p) { return p == Path::Script ? "input script" : p == Path::Mouse ? "mouse" : "finger"; }

using ScriptKind = eng::ScriptedEvent::Kind;

// One touch event, in whole screen pixels (what a window reports).
struct Event {
  ScriptKind kind;
  int x, y;
};

// What the game made of the drag.
struct Outcome {
  std::vector<std::string> positions;  // the item after each frame of the drag
  std::vector<std::string> log;        // every line from the touch on, but timing traces
  int itemPosition = 0;                // 3: resting on a holder
  std::string itemName, holderKey, itemKey;
};

class WindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // A real window never opens, whoever runs the test.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  // Plays the drag of item `itemNumber` to the holder that takes it, on `path`.
  Outcome play(Path path, int itemNumber) {
    game::registerGameComponents(eng::Registry::instance());
    eng::EngineConfig cfg;
    cfg.headless = path == Path::Script;
    cfg.render = path != Path::Script;
    cfg.mute = true;
    cfg.memoryPrefs = true;
    cfg.seed = kSeed;
    cfg.assetDir = test_paths::assetDir();
    cfg.screenWidth = kWidth;
    cfg.screenHeight = kHeight;
    cfg.fullscreen = false;
    cfg.windowSizeGiven = true;
    eng::Engine engine(cfg);
    game::registerGameComponents(engine.registry());
    engine.prefs().setInt("game_type", 1);
    Outcome out;
    if (!engine.loadSceneNow(3)) {
      ADD_FAILURE() << "no game scene in " << cfg.assetDir;
      return out;
    }
    engine.step();
    // The level's task line comes first: a window's frames run on the real
    // clock, so it would fall at a different point of the drag on each path.
    for (int i = 0; i < 2000 && engine.timeSinceLevelLoad() < 2.0f; ++i) engine.step();
    if (path != Path::Script) {
      EXPECT_NE(engine.renderer(), nullptr);
      EXPECT_EQ(SDL_GetCurrentVideoDriver() ? std::string(SDL_GetCurrentVideoDriver()) : "", "dummy");
    }

    eng::Object* item = eng::find("Item" + std::to_string(itemNumber));
    if (!item) {
      ADD_FAILURE() << "no Item" << itemNumber;
      return out;
    }
    auto* it = item->getComponent<game::Item>();
    out.itemKey = it->Properity;
    eng::Object* holder = nullptr;
    for (const char* set : {"NineObjectsHolder", "EightObjectsHolder"})
      if (eng::Object* h = eng::find(set); h && h->activeSelf())
        for (const auto& c : h->children())
          if (auto* slot = c->getComponent<game::Slot>(); slot && slot->Properity == it->Properity) holder = c.get();
    if (!holder) {
      ADD_FAILURE() << "no holder takes " << it->Properity;
      return out;
    }
    out.holderKey = holder->getComponent<game::Slot>()->Properity;

    // The drag in whole pixels: touch the item, twelve moves, lift over the holder.
    const auto pixel = [&](const eng::Vec3& w) {
      eng::Vec3 s = engine.camera().worldToScreen(w);
      return std::pair<int, int>(int(std::lround(s.x)), int(std::lround(s.y)));
    };
    std::vector<Event> drag;
    const eng::Vec3 from = item->position(), to = holder->position();
    auto [fx, fy] = pixel(from);
    drag.push_back({ScriptKind::Down, fx, fy});
    for (int k = 1; k <= 12; ++k) {
      auto [x, y] = pixel(from + (to - from) * (float(k) / 12.0f));
      drag.push_back({ScriptKind::Move, x, y});
    }
    auto [tx, ty] = pixel(to);
    drag.push_back({ScriptKind::Up, tx, ty});

    eng::LogCapture cap;
    for (const Event& e : drag) {
      feed(engine, path, e);
      engine.step();
      out.positions.push_back(std::to_string(item->position().x) + " " + std::to_string(item->position().y));
    }
    for (int i = 0; i < 600 && it->Position != 3; ++i) engine.step();
    // And until it has come to rest in the holder (its chime is in the log).
    for (int i = 0; i < 600 && it->TrueSlotFlag; ++i) engine.step();
    out.itemPosition = it->Position;
    out.itemName = item->name();
    // A window frame that runs long (a loaded machine, a sanitizer build)
    // writes a trace line of its timing; that is the machine, not the game.
    for (const std::string& line : cap.lines())
      if (line.rfind("slow frame ", 0) != 0) out.log.push_back(line);
    return out;
  }

  // One event of the coming frame, as `path` delivers it.
  static void feed(eng::Engine& engine, Path path, const Event& e) {
    if (path == Path::Script) {
      eng::ScriptedEvent s;
      s.frame = engine.frameCount() + 1;
      s.kind = e.kind;
      s.point = {float(e.x), float(e.y)};
      s.world = false;
      engine.input().addScripted(s);
      return;
    }
    SDL_Event ev{};
    if (path == Path::Mouse) {
      if (e.kind == ScriptKind::Move) {
        ev.type = SDL_MOUSEMOTION;
        ev.motion.timestamp = SDL_GetTicks();
        ev.motion.x = e.x;
        ev.motion.y = e.y;
        ev.motion.state = SDL_BUTTON_LMASK;
      } else {
        ev.type = e.kind == ScriptKind::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        ev.button.timestamp = SDL_GetTicks();
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = e.kind == ScriptKind::Down ? SDL_PRESSED : SDL_RELEASED;
        ev.button.clicks = 1;
        ev.button.x = e.x;
        ev.button.y = e.y;
      }
    } else {
      // Touch screens report where a finger is as a share of the window.
      ev.type = e.kind == ScriptKind::Down   ? SDL_FINGERDOWN
                : e.kind == ScriptKind::Move ? SDL_FINGERMOTION
                                             : SDL_FINGERUP;
      ev.tfinger.timestamp = SDL_GetTicks();
      ev.tfinger.touchId = 1;
      ev.tfinger.fingerId = 4;
      ev.tfinger.x = float(e.x) / float(kWidth);
      ev.tfinger.y = float(e.y) / float(kHeight);
      ev.tfinger.pressure = 1.0f;
    }
    EXPECT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }
};

TEST_F(WindowInput, MouseAndFingerDragsReachTheGameAsTheScriptedDragDoes) {
  const Outcome scripted = play(Path::Script, 3);
  ASSERT_EQ(scripted.itemPosition, 3) << "the scripted drag lands the item in its holder";
  ASSERT_FALSE(scripted.log.empty());
  for (Path path : {Path::Mouse, Path::Finger}) {
    SCOPED_TRACE(nameOf(path));
    const Outcome got = play(path, 3);
    EXPECT_EQ(got.positions, scripted.positions) << "the item follows the finger the same way";
    EXPECT_EQ(got.log, scripted.log);
    EXPECT_EQ(got.itemPosition, 3);
    EXPECT_EQ(got.itemName, scripted.itemName);
    EXPECT_EQ(got.holderKey, scripted.holderKey);
  }
}

}  // namespace
