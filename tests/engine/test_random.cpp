#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

namespace {

std::vector<int> draws(eng::Random& r, int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(r.range(0, 1000));
  return v;
}

TEST(Random, RangeIsHalfOpenAndCoversEveryValue) {
  struct Case {
    int a, b;
  } cases[] = {{0, 2}, {0, 9}, {-3, 3}, {7, 8}, {2, 5}};
  eng::Random r(42);
  for (auto c : cases) {
    std::map<int, int> seen;
    // The widest case has nine values; the chance that 2000 even draws miss one of them is about
    // (8/9)^2000, so demanding every value is not flaky.
    for (int i = 0; i < 2000; ++i) {
      int v = r.range(c.a, c.b);
      ASSERT_GE(v, c.a);
      ASSERT_LT(v, c.b);
      ++seen[v];
    }
    EXPECT_EQ(int(seen.size()), c.b - c.a) << "[" << c.a << ", " << c.b << ")";
  }
}

TEST(Random, EmptyOrReversedRangeGivesItsStart) {
  struct Case {
    int a, b;
  } cases[] = {{5, 5}, {5, 4}, {0, 0}, {0, -10}, {INT_MAX, INT_MIN}};
  // The last case would overflow if the width were taken as b - a in int.
  eng::Random r(1);
  for (auto c : cases) EXPECT_EQ(r.range(c.a, c.b), c.a);
}

TEST(Random, ExtremeBoundsDoNotOverflow) {
  eng::Random r(3);
  for (int i = 0; i < 100; ++i) {
    // The width here is 2^32 - 1, too large for int.
    int v = r.range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
  }
  EXPECT_EQ(r.range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

TEST(Random, RangeFloatStaysInside) {
  eng::Random r(9);
  for (int i = 0; i < 5000; ++i) {
    float v = r.rangeFloat(-1.5f, 2.5f);
    ASSERT_GE(v, -1.5f);
    // Unlike the integer range, the upper bound itself is allowed here.
    ASSERT_LE(v, 2.5f);
  }
  EXPECT_EQ(r.rangeFloat(3.0f, 3.0f), 3.0f);
  EXPECT_EQ(r.rangeFloat(3.0f, 1.0f), 3.0f);
}

TEST(Random, SameSeedRepeatsEverySource) {
  eng::Random a(1234), b(1234);
  EXPECT_EQ(draws(a, 50), draws(b, 50));
  EXPECT_EQ(a.rangeFloat(0, 1), b.rangeFloat(0, 1));
  // Generators are matched by position: the n-th taken from `a` must equal the n-th taken from
  // `b`.
  for (int g = 0; g < 3; ++g) {
    auto ga = a.newGenerator(), gb = b.newGenerator();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ga.next(), gb.next());
  }
  EXPECT_EQ(a.seed(), std::optional<uint64_t>(1234));
}

// Generators of one seeded run differ from each other and from a neighbouring seed.
TEST(Random, SeedsAndGeneratorsDiffer) {
  eng::Random a(1234), b(1235);
  EXPECT_NE(draws(a, 20), draws(b, 20));
  eng::Random r(77);
  auto g1 = r.newGenerator(), g2 = r.newGenerator();
  std::vector<int> s1, s2;
  for (int i = 0; i < 10; ++i) s1.push_back(g1.next()), s2.push_back(g2.next());
  EXPECT_NE(s1, s2);
}

// Taking a generator does not shift the run's uniform draws: the level
// shuffle and the other choices can be reasoned about apart.
TEST(Random, GeneratorsDoNotDisturbRangeDraws) {
  eng::Random a(5), b(5);
  // Only `a` hands out generators, so any shift in its draws would show against `b`.
  a.newGenerator();
  a.newGenerator();
  EXPECT_EQ(draws(a, 30), draws(b, 30));
}

TEST(Random, UnseededRunsDiffer) {
  eng::Random a, b;
  EXPECT_FALSE(a.seed());
  EXPECT_NE(draws(a, 20), draws(b, 20));
  auto ga = a.newGenerator(), gb = a.newGenerator();
  EXPECT_NE(ga.next(), gb.next());  // one chance in 2^31 to fail
}

// The shuffle keys use all 31 bits of a non-negative int: a generator that
// drops its high or its low bits makes ties, and ties keep the items' order.
TEST(Random, GeneratorUsesEveryBitOfANonNegativeInt) {
  eng::Random r(11);
  auto g = r.newGenerator();
  int highest = 0, ored = 0;
  for (int i = 0; i < 10000; ++i) {
    int v = g.next();
    ASSERT_GE(v, 0);
    highest = std::max(highest, v);
    ored |= v;
  }
  EXPECT_GT(highest, INT_MAX / 2);
  EXPECT_EQ(ored, INT_MAX);
}

}  // namespace
