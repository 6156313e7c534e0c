// Preference store: the cost of a frame's writes (set + the end-of-frame
// commit), of reads, and of opening a store at start-up.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/data/prefs.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  explicit TempDir(const char* name)
      : path(fs::temp_directory_path() / ("kidsort_bench_" + std::to_string(getpid()) + "_" + name)) {
    fs::remove_all(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// A toy room's worth of keys: state and four coordinates for 37 toys.
void fillToyRoom(eng::Prefs& p) {
  for (int t = 0; t < 37; ++t) {
    std::string n = "a_toy_" + std::to_string(t);
    p.setInt(n, t % 3);
    for (const char* s : {"_x", "_y", "_f_x", "_f_y"}) p.setString(n + s, "1.2345");
  }
  p.commit();
}

// range(0): keys written in the frame before its commit.
void BM_WriteAndCommit(benchmark::State& state) {
  TempDir dir("write");
  eng::Prefs p(dir.path);
  fillToyRoom(p);
  int i = 0;
  for (auto _ : state) {
    for (int k = 0; k < state.range(0); ++k) p.setString("a_toy_" + std::to_string(k) + "_x", std::to_string(i++));
    p.commit();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteAndCommit)->Arg(1)->Arg(8)->Arg(37)->Unit(benchmark::kMicrosecond);

void BM_CommitWithNothingPending(benchmark::State& state) {
  TempDir dir("idle");
  eng::Prefs p(dir.path);
  fillToyRoom(p);
  for (auto _ : state) p.commit();
}
BENCHMARK(BM_CommitWithNothingPending);

void BM_ReadInt(benchmark::State& state) {
  TempDir dir("readint");
  eng::Prefs p(dir.path);
  fillToyRoom(p);
  const std::string key = "a_toy_17";
  for (auto _ : state) benchmark::DoNotOptimize(p.getInt(key));
}
BENCHMARK(BM_ReadInt);

void BM_ReadString(benchmark::State& state) {
  TempDir dir("readstr");
  eng::Prefs p(dir.path);
  fillToyRoom(p);
  const std::string key = "a_toy_17_f_y";
  for (auto _ : state) benchmark::DoNotOptimize(p.getString(key));
}
BENCHMARK(BM_ReadString);

void BM_ReadMissing(benchmark::State& state) {
  TempDir dir("missing");
  eng::Prefs p(dir.path);
  fillToyRoom(p);
  const std::string key = "game_order_2";
  for (auto _ : state) benchmark::DoNotOptimize(p.hasKey(key));
}
BENCHMARK(BM_ReadMissing);

// Start-up: open, integrity check, read every key.
void BM_Open(benchmark::State& state) {
  TempDir dir("open");
  {
    eng::Prefs p(dir.path);
    fillToyRoom(p);
  }
  for (auto _ : state) {
    eng::Prefs p(dir.path);
    benchmark::DoNotOptimize(p.all().size());
  }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
