// The play field's helpers on their own, without rendering: a frame of nine
// swinging items with the hint hand running (its fixed-step log lines
// included), the drop shadows and hint copies made for one level, and one
// spark spawned and cleared.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "game/playfield/item.h"
#include "game/playfield/object_animations.h"
#include "game/playfield/particle_script.h"
#include "game/playfield/shadow_creator.h"
#include "game/playfield/tutorial.h"

namespace {

eng::EngineConfig config() {
  eng::Log::instance().setStderr(false);
  eng::EngineConfig c;
  c.headless = true;
  c.render = false;
  c.memoryPrefs = true;
  c.seed = 17;
  return c;
}

struct Field {
  std::vector<eng::Object*> items;
  eng::Object* hand = nullptr;
  game::Tutorial* tutorial = nullptr;
  game::ShadowCreator* shadows = nullptr;
};

Field build() {
  Field f;
  eng::Object* group = eng::scene().createObject("NineObjects");
  for (int n = 1; n <= 9; ++n) {
    eng::Object* item = eng::scene().createObject("Item" + std::to_string(n), group);
    item->setPosition(eng::Vec3(-9.0f + 2.0f * float(n), 2.0f, 0.0f));
    item->addComponent<eng::SpriteRenderer>()->sortingOrder = 2;
    item->addComponent<eng::BoxCollider2D>();
    auto* data = item->addComponent<game::Item>();
    data->FirstX = item->position().x;
    data->FirstY = 2;
    data->TrueSlot = eng::Vec3(float(n) - 5, -4, 0);
    data->imageName = "pic" + std::to_string(n);
    item->addComponent<game::ObjectAnimations>();
    f.items.push_back(item);
  }
  f.hand = eng::scene().createObject("TutorialOrigin");
  eng::scene().createObject("Hand", f.hand)->addComponent<eng::SpriteRenderer>()->sortingOrder = 40;
  f.tutorial = f.hand->addComponent<game::Tutorial>();
  f.shadows = eng::scene().createObject("GamePlay")->addComponent<game::ShadowCreator>();
  eng::engine().step();
  return f;
}

void clearLevel(Field& f) {
  for (auto* item : f.items)
    while (item->childCount() > 0) eng::destroy(item->child(0));
  while (f.hand->childCount() > 1) eng::destroy(f.hand->child(f.hand->childCount() - 1));
}

// One frame while the child is idle: nine items swing, the hand plays a hint.
void BM_SwingAndHintFrame(benchmark::State& state) {
  eng::Engine engine(config());
  engine.newEmptyScene(3);
  Field f = build();
  f.tutorial->Rebase();
  f.shadows->Loop();
  for (auto* item : f.items) item->getComponent<game::ObjectAnimations>()->objectSwing = true;
  for (auto _ : state) {
    if (!game::Tutorial::TutorialFlag) game::Tutorial::TutorialFlag = true;
    engine.step();
  }
}
BENCHMARK(BM_SwingAndHintFrame)->Unit(benchmark::kMicrosecond);

// Shadows and hint copies for one nine-item level (the copies are cleared
// outside the timing).
void BM_ShadowsAndHintCopies(benchmark::State& state) {
  eng::Engine engine(config());
  engine.newEmptyScene(3);
  Field f = build();
  f.tutorial->setEnabled(false);
  for (auto _ : state) {
    f.tutorial->Rebase();
    f.shadows->Loop();
    state.PauseTiming();
    clearLevel(f);
    engine.step();  // frees what was destroyed
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShadowsAndHintCopies)->Unit(benchmark::kMicrosecond);

// A spark spawned where an item came to rest.
void BM_SparkSpawn(benchmark::State& state) {
  eng::Engine engine(config());
  engine.newEmptyScene(3);
  eng::Object* tmpl = eng::scene().createObject("Spark");
  tmpl->addComponent<eng::SpriteRenderer>();
  tmpl->setActive(false);
  auto* script = eng::scene().createObject("EffectScript")->addComponent<game::ParticleScript>();
  script->ParticleTemplate = tmpl->ref();
  engine.step();
  for (auto _ : state) {
    script->positionX = 1;
    script->positionY = 2;
    script->transformObject();
    state.PauseTiming();
    eng::destroy(eng::find("Particle" + std::to_string(script->i - 1)));
    engine.step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SparkSpawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
