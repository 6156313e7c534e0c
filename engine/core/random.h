#pragma once
// Random sources. One Random per engine; with a seed (--seed S) every source of
// the run is reproducible, without one they are seeded from entropy.

#include <cstdint>
#include <optional>
#include <random>

namespace eng {

// A general generator for one purpose (the per-level shuffle keys).
class Generator {
 public:
  explicit Generator(uint64_t seed) : g_(seed) {}
  // Next non-negative 31-bit integer.
  int next() { return int(g_() >> 33); }
  std::mt19937_64& raw() { return g_; }

 private:
  std::mt19937_64 g_;
};

// A uniform number in [0, n) (n > 0) from `g`: the numbers GCC's
// std::uniform_int_distribution draws from the same engine state. Written
// out so that a build on another standard library (the web build's libc++
// draws differently) gives a seeded run the same numbers.
uint64_t uniformBelow(std::mt19937_64& g, uint64_t n);

class Random {
 public:
  explicit Random(std::optional<uint64_t> seed = std::nullopt);

  // Uniform integer in [a, b); returns a when b <= a.
  int range(int a, int b);
  // Uniform float in [a, b].
  float rangeFloat(float a, float b);
  // A fresh generator: derived from the run's seed when there is one (so runs
  // repeat), else seeded from entropy ("default seeding").
  Generator newGenerator();
  std::optional<uint64_t> seed() const { return seed_; }

 private:
  std::optional<uint64_t> seed_;
  std::mt19937_64 g_;
  uint64_t derived_ = 0;
};

}  // namespace eng
