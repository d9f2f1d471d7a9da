#include <gtest/gtest.h>

#include "game/autoplay/intercept.hpp"

using namespace pluxo;
using engine::Vector2;

namespace {
const AimBox Box{-0.5f, 0.5f, 0.2f, 2.2f};
}

TEST(PlanIntercept, MeetsABitWhereTheHoleCanBeWhenTheBitIs) {
  struct Case {
    const char* name;
    Vector2 hole, bit, velocity;
    float reach, deadline;
    bool inTime;
    Vector2 aim;
    float frames;
  };
  const Case cases[] = {
      {"already there", {0, 1}, {0, 1}, {0, -0.01f}, 0.02f, 100, true, {0, 1}, 0},
      // 0.4 across while the bit comes nearer: met after 20 frames, 0.2 nearer.
      {"across the track", {0.4f, 1}, {0, 1}, {0, -0.01f}, 0.02f, 100, true, {0, 0.8f}, 20},
      // Beyond the box's far edge: the hole waits at the edge until the bit arrives there.
      {"beyond the box", {0, 2.2f}, {0, 3}, {0, -0.01f}, 0.02f, 200, true, {0, 2.2f}, 71},
      {"too late", {0.5f, 1}, {-0.5f, 1}, {0, -0.01f}, 0.01f, 50, false, {-0.5f, 1}, 50},
      {"outside the box sideways for good", {0, 1}, {0.9f, 1}, {0, -0.01f}, 0.05f, 100, false, {0.5f, 1}, 100},
  };
  for (const Case& c : cases) {
    const InterceptPlan p = PlanIntercept(c.hole, c.bit, c.velocity, c.reach, Box, 0.1f, c.deadline);
    EXPECT_EQ(p.inTime, c.inTime) << c.name;
    EXPECT_NEAR(p.aim.x, c.aim.x, 1e-4f) << c.name;
    EXPECT_NEAR(p.aim.y, c.aim.y, 0.011f) << c.name;
    EXPECT_NEAR(p.frames, c.frames, 1.01f) << c.name;
  }
}
