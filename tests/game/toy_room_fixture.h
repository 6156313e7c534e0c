#pragma once
// The toy room as a child meets it: the real scene 4 on a headless engine with
// a preference store on disk, so that quitting and starting again keeps what
// was saved; touches go through the input layer in world units.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/camera.h"
#include "engine/engine.h"
#include "engine/platform/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/data/prefs.h"
#include "engine/render/sprite.h"
#include "game/register.h"
#include "game/common/audio_controller.h"
#include "game/common/saved_keys.h"
#include "game/toyroom/move_toys.h"
#include "test_paths.h"

namespace toyroom_test {

using Key = std::pair<std::string, std::variant<int, std::string>>;

class ToyRoom : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir = std::filesystem::path(::testing::TempDir()) /
              ("kidsort_toyroom_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(dataDir);
  }
  void TearDown() override {
    quit();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  // A fresh start of the program straight into the toy room, with `keys`
  // written over what the last run saved; runs the room's first frame.
  void open(const std::vector<Key>& keys = {}, int width = 1024, int height = 768) {
    quit();
    eng::EngineConfig cfg;
    cfg.headless = true;
    cfg.render = false;
    cfg.seed = 5;
    cfg.assetDir = assets.empty() ? test_paths::assetDir() : assets;
    cfg.dataDir = dataDir;
    cfg.screenWidth = width;
    cfg.screenHeight = height;
    engine = std::make_unique<eng::Engine>(cfg);
    game::registerGameComponents(engine->registry());
    for (const auto& [k, v] : keys) {
      if (const int* i = std::get_if<int>(&v))
        engine->prefs().setInt(k, *i);
      else
        engine->prefs().setString(k, std::get<std::string>(v));
    }
    ASSERT_TRUE(engine->loadSceneNow(4)) << "scene 4 did not load from " << cfg.assetDir;
    step();
  }
  // The program ends: quit notices, then everything saved reaches the disk.
  void quit() {
    if (!engine) return;
    engine->quit();
    engine.reset();
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->step();
  }

  eng::Vec2 screen(const eng::Vec3& world) {
    eng::Vec3 s = engine->camera().worldToScreen(world);
    return {s.x, s.y};
  }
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
  void tap(const eng::Vec3& w) {
    press(w);
    release(w);
  }
  // Picks the toy up, slides it to `to` in `frames` moves and lets go; one
  // more frame lets a holder judge the drop.
  void drag(eng::Object& toy, const eng::Vec3& to, int frames = 10) {
    eng::Vec3 from = toy.position();
    press(from);
    for (int k = 1; k <= frames; ++k) moveTo(from + (to - from) * (float(k) / float(frames)));
    release(to);
    step();
  }

  static std::string name(int n) { return "a_toy_" + std::to_string(n); }
  eng::Object* toy(int n) { return engine->scene().findAny(name(n)); }
  eng::Object* object(const std::string& n) { return engine->scene().findAny(n); }
  eng::SpriteRenderer* sprite(const std::string& n) {
    eng::Object* o = object(n);
    return o ? o->getComponent<eng::SpriteRenderer>() : nullptr;
  }
  eng::BoxCollider2D* box(int n) { return toy(n)->getComponent<eng::BoxCollider2D>(); }
  // A free toy can be seen and picked up.
  bool shown(int n) { return sprite(name(n))->enabled() && box(n)->enabled(); }
  bool putAwayShown(int n) { return sprite(name(n) + "_yer")->enabled(); }
  std::string fridgePicture() { return sprite("refr")->spritePath(); }

  eng::Prefs& prefs() { return engine->prefs(); }
  int state(int n) { return prefs().getInt(name(n)); }
  std::string text(const std::string& key) { return prefs().getString(key); }

  // The middle of the fridge's and the bookshelf's triggers, and a spot of
  // floor no toy of the scene covers (the gap left in the front row).
  eng::Vec3 fridge() { return {-6.2f, 3.9f, 0}; }
  eng::Vec3 bookshelf() { return {6.8f, 3.7f, 0}; }
  static eng::Vec3 emptyFloor() { return {0, -5.85f, 0}; }

  std::filesystem::path dataDir;
  std::filesystem::path assets;  // empty: the build's assets
  std::unique_ptr<eng::Engine> engine;
};

}  // namespace toyroom_test
