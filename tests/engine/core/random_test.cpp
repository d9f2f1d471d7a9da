/*
 * Checks the seeded, global Random for repeatability, bounds and spread. All draws share one
 * state, so the tests that sample call InitState first, which makes their statistical checks come
 * out the same on each run. Integer ranges exclude their upper bound, while the float checks allow
 * it.
 */
#include "engine/core/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

// Mixes four kinds of draw over one state, 32 numbers in all, so a kind that did not follow the
// seed would show up as a mismatch.
std::vector<float> Draws(uint32_t seed) {
  Random::InitState(seed);
  std::vector<float> out;
  for (int i = 0; i < 8; ++i) {
    out.push_back(static_cast<float>(Random::Range(-1000, 1000)));
    out.push_back(Random::value());
    out.push_back(Random::insideUnitSphere().x);
    out.push_back(Random::insideUnitCircle().y);
  }
  return out;
}

}  // namespace

TEST(Random, TheSameSeedReplaysTheSameSequence) {
  EXPECT_EQ(Draws(42), Draws(42));
  EXPECT_NE(Draws(42), Draws(43));
}

TEST(Random, IntegerRangesStayInsideAndReachBothEnds) {
  struct Case {
    int min, max;
  };
  Random::InitState(7);
  for (Case c : {Case{0, 1}, Case{0, 2}, Case{-3, 4}, Case{5, 9}}) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    // One counter per reachable value: {-3, 4} gives 7 slots, and r = -3 lands in slot 0.
    std::vector<int> hits(static_cast<size_t>(c.max - c.min), 0);
    for (int i = 0; i < 2000; ++i) {
      const int r = Random::Range(c.min, c.max);
      ASSERT_GE(r, c.min);
      ASSERT_LT(r, c.max);
      ++hits[static_cast<size_t>(r - c.min)];
    }
    for (int h : hits) EXPECT_GT(h, 0);
  }
}

TEST(Random, AnEmptyOrReversedIntegerRangeGivesItsMinimum) {
  for (auto [min, max] : {std::array{3, 3}, std::array{5, 2}, std::array{-1, -8}})
    EXPECT_EQ(Random::Range(min, max), min);
}

TEST(Random, TheWidestIntegerRangeDoesNotOverflow) {
  Random::InitState(1);
  bool negative = false, positive = false;
  for (int i = 0; i < 200; ++i) {
    // The span here is 2^32 - 1, which does not fit a signed 32-bit int. Seeing both signs shows
    // that the range did not collapse to one side.
    const int r = Random::Range(INT32_MIN, INT32_MAX);
    ASSERT_LT(r, INT32_MAX);
    negative |= r < 0;
    positive |= r > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangesAndValueStayInsideTheirBounds) {
  Random::InitState(3);
  // Each starts at the opposite end, so the draws themselves have to pull them apart.
  float low = 1, high = 0;
  for (int i = 0; i < 5000; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    low = std::min(low, v);
    high = std::max(high, v);
    const float r = Random::Range(-2.5f, 4.0f);
    ASSERT_GE(r, -2.5f);
    ASSERT_LE(r, 4.0f);
  }
  EXPECT_LT(low, 0.01f);
  EXPECT_GT(high, 0.99f);
}

TEST(Random, PointsInsideTheUnitShapesFillThemInEveryDirection) {
  Random::InitState(5);
  std::array<int, 8> octants{};
  std::array<int, 4> quadrants{};
  for (int i = 0; i < 4000; ++i) {
    const Vector3 p = Random::insideUnitSphere();
    ASSERT_LE(p.sqrMagnitude(), 1.0f);
    // Each sign supplies one bit of the index: x and z negative with y positive gives 1 | 4 = 5.
    // Shifts bind tighter than |, so no more parentheses are needed.
    ++octants[static_cast<size_t>((p.x < 0) | (p.y < 0) << 1 | (p.z < 0) << 2)];
    const Vector2 q = Random::insideUnitCircle();
    ASSERT_LE(q.sqrMagnitude(), 1.0f);
    ++quadrants[static_cast<size_t>((q.x < 0) | (q.y < 0) << 1)];
  }
  for (int n : octants) EXPECT_GT(n, 350);    // 500 expected in each
  for (int n : quadrants) EXPECT_GT(n, 850);  // 1000 expected in each
}
