#pragma once
// A headless engine with the real game scene loaded, and the finger of a
// child: touches are fed through the input layer in world units, one event
// per frame, exactly as the window would deliver them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/platform/camera.h"
#include "engine/engine.h"
#include "engine/platform/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/data/prefs.h"
#include "engine/render/sprite.h"
#include "game/levels/game_controller.h"
#include "game/playfield/drag_drop.h"
#include "game/playfield/item.h"
#include "game/playfield/slot.h"
#include "game/playfield/tutorial.h"
#include "game/register.h"
#include "headless_config.h"
#include "test_paths.h"
#include "game/common/audio_controller.h"

namespace kidsort_test {

using test_paths::assetDir;

// Every sound the audio controller started, in order, sampled after each frame.
struct SoundSpy {
  std::vector<int> clips;
  int seen = 0;
  void sample() {
    eng::Object* o = eng::find("AudioController");
    auto* a = o ? o->getComponent<game::AudioController>() : nullptr;
    if (!a) return;
    // One sound per frame is the rule in play; several in a frame record the last.
    if (a->soundClipsPlayed > seen) clips.push_back(a->lastSoundClip);
    seen = a->soundClipsPlayed;
  }
  int count(int clip) const {
    int n = 0;
    for (int c : clips) n += (c == clip);
    return n;
  }
};

class GameScene : public ::testing::Test {
 protected:
  void TearDown() override { engine.reset(); }

  // Loads the game scene for game type `type` and runs its first frame (the
  // first level is built there). `drawn`: every frame is drawn off screen too.
  void load(int type, unsigned long long seed = 7, bool drawn = false) {
    resetShared();
    eng::EngineConfig cfg = test_paths::headlessConfig(seed);
    cfg.render = drawn;
    engine = std::make_unique<eng::Engine>(cfg);
    game::registerGameComponents(engine->registry());
    engine->prefs().setInt("game_type", type);
    ASSERT_TRUE(engine->loadSceneNow(3)) << "scene 3 did not load from " << cfg.assetDir;
    step();
    ASSERT_NE(dragDrop(), nullptr);
    ASSERT_GT(game::DragDrop::MaxScore, 0) << "no level was built";
  }

  // Class-wide play state lives for the whole process; every new engine
  // runs the resets the game registers, so each test starts clean. Registering
  // first makes that hold for the first engine of the process too.
  static void resetShared() { game::registerGameComponents(eng::Registry::instance()); }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine->step();
      sounds.sample();
    }
  }
  void stepSeconds(float s) { step(int(s / engine->config().fixedFrameTime + 0.5f)); }
  // Steps until `done` holds (true) or `limit` frames have run (false).
  template <class F>
  bool stepUntil(F done, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }

  eng::Vec2 screen(const eng::Vec3& world) {
    eng::Vec3 s = engine->camera().worldToScreen(world);
    return {s.x, s.y};
  }
  // One touch event, then one frame.
  void press(const eng::Vec3& w) {
    engine->input().press(screen(w));
    step();
  }
  void moveTo(const eng::Vec3& w) {
    engine->input().move(screen(w));
    step();
  }
  void release(const eng::Vec3& w) {
    engine->input().release(screen(w));
    step();
  }
  void cancel() {
    engine->input().cancel();
    step();
  }
  // A whole drag: touch the item, slide the finger in `frames` moves to `to`, lift it.
  void drag(eng::Object& item, const eng::Vec3& to, int frames = 12) {
    eng::Vec3 from = item.position();
    press(from);
    for (int k = 1; k <= frames; ++k) moveTo(from + (to - from) * (float(k) / float(frames)));
    release(to);
  }

  game::DragDrop* dragDrop() {
    eng::Object* o = eng::find("GamePlay");
    return o ? o->getComponent<game::DragDrop>() : nullptr;
  }
  game::GameController* controller() {
    eng::Object* o = eng::find("GamePlay");
    return o ? o->getComponent<game::GameController>() : nullptr;
  }
  game::AudioController* audio() {
    eng::Object* o = eng::find("AudioController");
    return o ? o->getComponent<game::AudioController>() : nullptr;
  }
  eng::Object* layout() {
    eng::Object* g = eng::find("NineObjects");
    return g ? g : eng::find("EightObjects");
  }
  eng::Object* holders() {
    eng::Object* h = eng::find("NineObjectsHolder");
    return h ? h : eng::find("EightObjectsHolder");
  }
  eng::Object* item(int n) { return eng::find("Item" + std::to_string(n)); }
  static game::Item& itemOf(eng::Object& o) { return *o.getComponent<game::Item>(); }
  // The holder whose key is `key`, or one whose key differs when `matching` is false.
  eng::Object* holderFor(const std::string& key, bool matching) {
    for (const auto& h : holders()->children()) {
      auto* slot = h->getComponent<game::Slot>();
      if (slot && (slot->Properity == key) == matching) return h.get();
    }
    return nullptr;
  }
  // Empty ground between the items and the holders, away from `item`'s start.
  eng::Vec3 emptyGround(const eng::Object& item) {
    float x = item.position().x > 0 ? -2.0f : 2.0f;
    return {x, -2.3f, 0};
  }
  // Ends the level at once, as if its last item had come to rest.
  void finishLevelNow() { game::DragDrop::Score = 0; }
  // Runs until the next level has been built after a level end.
  bool runToNextLevel() {
    finishLevelNow();
    step();
    return stepUntil([&] { return !dragDrop()->FinishFlag; }, 5000);
  }

  std::unique_ptr<eng::Engine> engine;
  SoundSpy sounds;
};

}  // namespace kidsort_test
