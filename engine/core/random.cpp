#include "engine/core/random.h"

#include <algorithm>

namespace eng {

namespace {

// splitmix64: spreads a seed (or a seed plus a counter) over all 64 bits, so
// neighbouring seeds and neighbouring generators do not start alike.
uint64_t mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

uint64_t entropy() {
  std::random_device rd;
  return (uint64_t(rd()) << 32) ^ rd();
}

}  // namespace

Random::Random(std::optional<uint64_t> seed) : seed_(seed), g_(mix(seed ? *seed : entropy())) {}

// Lemire's multiply-and-reject, as GCC's std::uniform_int_distribution does
// it for a 64-bit engine.
uint64_t uniformBelow(std::mt19937_64& g, uint64_t n) {
  unsigned __int128 product = (unsigned __int128)g() * n;
  uint64_t low = uint64_t(product);
  if (low < n) {
    const uint64_t threshold = (0 - n) % n;
    while (low < threshold) {
      product = (unsigned __int128)g() * n;
      low = uint64_t(product);
    }
  }
  return uint64_t(product >> 64);
}

int Random::range(int a, int b) {
  if (b <= a) return a;
  return int(a + (long long)uniformBelow(g_, uint64_t((long long)b - a)));
}

float Random::rangeFloat(float a, float b) {
  if (!(b > a)) return a;  // also catches NaN bounds
  // 24 random bits over [0, 1] inclusive, so both ends can come up.
  float u = float(g_() >> 40) * (1.0f / 16777215.0f);
  return std::clamp(a + (b - a) * u, a, b);
}

Generator Random::newGenerator() {
  // With a seed, the n-th generator of a run is always the same; without one
  // each generator gets fresh entropy, like a default-seeded generator would.
  if (seed_) return Generator(mix(*seed_ ^ mix(++derived_)));
  return Generator(mix(entropy()));
}

}  // namespace eng
