// Costs that once grew faster than their input or stalled the frame: a frame's
// commit while another program holds the store's write lock, loading an input
// script written in descending frame order, and tearing a whole scene down.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/platform/input.h"
#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "engine/core/scene.h"

namespace {

namespace fs = std::filesystem;

// One frame's write and commit while another connection holds the write lock:
// the commit gives up at once and keeps the change for the next frame.
void BM_CommitWhileLocked(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / ("kidsort_bench_locked_" + std::to_string(getpid()));
  fs::remove_all(dir);
  eng::Log::instance().setStderr(false);
  {
    eng::Prefs p(dir);
    p.setInt("a_toy_0", 1);
    p.commit();
    sqlite3* other = nullptr;
    sqlite3_open((dir / "prefs.sqlite").c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int i = 0;
    for (auto _ : state) {
      p.setString("a_toy_0_x", std::to_string(i++));
      p.commit();
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
  eng::Log::instance().setStderr(true);
  fs::remove_all(dir);
}
BENCHMARK(BM_CommitWhileLocked)->Unit(benchmark::kMicrosecond);

// range(0) script lines, last frame first.
void BM_ScriptDescending(benchmark::State& state) {
  std::string text;
  for (long long f = state.range(0); f >= 1; --f) text += std::to_string(f) + " move 10 20 screen\n";
  for (auto _ : state) {
    eng::Input in;
    in.parseScript(text);
    benchmark::DoNotOptimize(in.scriptSize());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScriptDescending)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// A scene of range(0) root objects, each with a child, destroyed as a scene load does.
void BM_SceneTeardown(benchmark::State& state) {
  eng::EngineConfig config;
  config.headless = true;
  config.render = false;
  config.memoryPrefs = true;
  eng::Engine engine(config);
  for (auto _ : state) {
    state.PauseTiming();
    for (long long i = 0; i < state.range(0); ++i)
      engine.scene().createObject("Child", engine.scene().createObject("Root"));
    state.ResumeTiming();
    engine.scene().destroyRoots(false);
    engine.scene().collectGarbage();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneTeardown)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
