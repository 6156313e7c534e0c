#pragma once
// Shared pieces of the scene, lifecycle, routine and loop tests: an engine
// without rendering, and a probe component that writes every call it gets
// into a journal.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "core_support.h"

namespace coretest {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// Records "<tag>.<callback>" for every lifecycle call; tag defaults to the object's name.
class Probe : public eng::Component {
 public:
  std::string tag;
  int updates = 0;
  int fixedUpdates = 0;
  int value = 0;  // a public field copied by clone

  std::string who() const { return tag.empty() ? object().name() : tag; }
  void note(const char* what) const { journal().push_back(who() + "." + what); }
  void awake() override { note("awake"); }
  void start() override { note("start"); }
  void update() override {
    ++updates;
    note("update");
  }
  void fixedUpdate() override { ++fixedUpdates; }
  void onEnable() override { note("onEnable"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  void onApplicationQuit() override { note("onApplicationQuit"); }
};

// A headless engine without rendering, its preferences in memory.
inline eng::EngineConfig testConfig(float frameTime = 1.0f / 60.0f, unsigned long long seed = 1) {
  eng::EngineConfig c;
  c.headless = true;
  c.fixedFrameTime = frameTime;
  c.seed = seed;
  c.render = false;
  c.memoryPrefs = true;
  return c;
}

// Journal entries that start with `prefix` (say, "A.").
inline std::vector<std::string> entriesOf(const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : journal())
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

class EngineTest : public ::testing::Test {
 protected:
  explicit EngineTest(float frameTime = 1.0f / 60.0f) : engine(testConfig(frameTime)) { journal().clear(); }
  ~EngineTest() override { journal().clear(); }

  eng::Scene& scene() { return engine.scene(); }
  eng::Object* make(const std::string& name, eng::Object* parent = nullptr) {
    return engine.scene().createObject(name, parent);
  }
  Probe* probe(eng::Object* o, const std::string& tag = "") {
    auto* p = o->addComponent<Probe>();
    p->tag = tag;
    return p;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.step();
  }

  eng::Engine engine;
};

// A scratch asset folder with scene files, removed at the end of the test.
class TempAssets {
 public:
  TempAssets() {
    root_ = std::filesystem::temp_directory_path() /
            ("kidsort-core-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(root_ / "scenes");
  }
  ~TempAssets() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }
  void writeScene(int number, const std::string& text) const {
    std::ofstream(root_ / "scenes" / ("scene" + std::to_string(number) + ".xml")) << text;
  }

 private:
  static int& counter() {
    static int c = 0;
    return c;
  }
  std::filesystem::path root_;
};

}  // namespace coretest
