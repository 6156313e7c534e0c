// Cost of the physics room at the size of one level: 20 box colliders (items,
// shadows, the hint copy) of which 3 are holder triggers.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"

using namespace eng;

namespace {

// Fixture that each benchmark builds before its timed loop. Only the non-holder boxes go into
// items, so move leaves the holders where they are.
struct Level {
  std::unique_ptr<Engine> engine;
  std::vector<Object*> items;

  Level() {
    registerEngineComponents();
    EngineConfig c;
    c.headless = true;
    c.render = false;
    c.memoryPrefs = true;
    c.seed = 1;
    engine = std::make_unique<Engine>(c);
    engine->newEmptyScene(0);
    for (int i = 0; i < 3; ++i) {
      Object* h = engine->scene().createObject("Holder" + std::to_string(i));
      h->setPosition(Vec3(-6.0f + 6.0f * i, -4, 0));
      auto* col = h->addComponent<BoxCollider2D>();
      col->setSize({3.4f, 3.0f});
      col->isTrigger = true;
    }
    // Centres run from x = -8 to 8, one unit apart, while each box is sized 1.6, so neighbours at
    // similar heights overlap.
    for (int i = 0; i < 17; ++i) {
      Object* o = engine->scene().createObject("Item" + std::to_string(i + 1));
      o->setPosition(Vec3(-8.0f + i, 3, 0));
      o->addComponent<BoxCollider2D>()->setSize({1.6f, 1.6f});
      items.push_back(o);
    }
  }
  // Items sweep up and down across the holders' row.
  void move(int tick) {
    for (size_t i = 0; i < items.size(); ++i) {
      // Height swings between -4.5 and 1.5, and the holders sit at -4; the 0.4 phase per item
      // spreads the boxes along a wave.
      float y = 3.0f * std::sin(0.05f * float(tick) + 0.4f * float(i)) - 1.5f;
      items[i]->setPosition(Vec3(-8.0f + float(i), y, 0));
    }
  }
};

void BM_PhysicsStepMoving(benchmark::State& state) {
  Level level;
  int tick = 0;
  for (auto _ : state) {
    // Moving the items is inside the timed loop, so its cost is part of the result.
    level.move(tick++);
    level.engine->physics().step(Engine::fixedDeltaTime());
  }
  // Counted once, after the last step, so it reflects the final tick's layout.
  state.counters["contacts"] = double(level.engine->physics().contactCount());
}
BENCHMARK(BM_PhysicsStepMoving);

void BM_PhysicsStepResting(benchmark::State& state) {
  Level level;
  // Sets one fixed pose; nothing is moved between the timed steps.
  level.move(10);
  for (auto _ : state) level.engine->physics().step(Engine::fixedDeltaTime());
}
BENCHMARK(BM_PhysicsStepResting);

void BM_CollidersAtPoint(benchmark::State& state) {
  Level level;
  level.move(10);
  // The point is the centre of Holder0; at tick 10 the item in that column is up at about y = 1.4.
  for (auto _ : state) benchmark::DoNotOptimize(level.engine->physics().collidersAt({-6.0f, -4.0f}));
}
BENCHMARK(BM_CollidersAtPoint);

}  // namespace

BENCHMARK_MAIN();
