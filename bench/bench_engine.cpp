// The engine core on its own: one frame of a busy scene, and lookups by name.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "engine/core/log.h"

namespace {

eng::EngineConfig benchConfig() {
  eng::EngineConfig c;
  c.headless = true;
  c.seed = 1;
  c.render = false;
  c.memoryPrefs = true;
  return c;
}

// Light work per call, like a game component that eases a position.
class Mover : public eng::Component {
 public:
  float t = 0;
  void update() override {
    t += eng::deltaTime();
    eng::Vec3 p = object().localPosition();
    object().setLocalPosition(p + (eng::Vec3(1, 1, 0) - p) * 0.1f);
  }
};

class Counter : public eng::Component {
 public:
  int n = 0;
  void update() override { ++n; }
  void fixedUpdate() override { ++n; }
};

// Keeps a routine waiting; resumes every frame.
class Pulse : public eng::Component {
 public:
  int beats = 0;
  eng::Routine beat() {
    for (;;) {
      co_await eng::nextFrame();
      ++beats;
    }
  }
  void start() override { startRoutine(beat()); }
};

// 200 objects in 20 groups of 10 under one root, 3 components each.
void buildScene(eng::Engine& engine) {
  eng::Object* root = engine.scene().createObject("Root");
  for (int g = 0; g < 20; ++g) {
    eng::Object* group = engine.scene().createObject("Group" + std::to_string(g), root);
    for (int i = 0; i < 10; ++i) {
      eng::Object* o = engine.scene().createObject("Item" + std::to_string(g * 10 + i), group);
      o->addComponent<Mover>();
      o->addComponent<Counter>();
      o->addComponent<Pulse>();
    }
  }
}

void BM_FrameStep200Objects(benchmark::State& state) {
  eng::Log::instance().setStderr(false);
  eng::Engine engine(benchConfig());
  buildScene(engine);
  engine.step();  // starts
  for (auto _ : state) engine.step();
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_FrameStep200Objects);

void BM_FindByName200Objects(benchmark::State& state) {
  eng::Log::instance().setStderr(false);
  eng::Engine engine(benchConfig());
  buildScene(engine);
  const std::string names[] = {"Item0", "Item99", "Item199", "Missing"};
  const std::string& name = names[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(engine.scene().find(name));
}
BENCHMARK(BM_FindByName200Objects)->DenseRange(0, 3)->ArgName("first_middle_last_missing");

}  // namespace

BENCHMARK_MAIN();
