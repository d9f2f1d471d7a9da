/*
 * Checks the value of a keyed curve between its keys, exactly on them and outside them. Each case
 * builds a curve, evaluates it at one time and compares the result with a value worked out by
 * hand.
 */
#include "engine/tween/animation_curve.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(AnimationCurve, HermiteBetweenKeys) {
  struct Case {
    AnimationCurve curve;
    float time;
    float expected;
  };
  // With flat tangents the value halfway between two keys is their mean: 0.75 lies midway between
  // keys of 1.5 and 1, which gives 1.25.
  const Case cases[] = {
      {AnimationCurve::Linear(), 0.25f, 0.25f},
      {AnimationCurve::Linear(), 0.8f, 0.8f},
      {AnimationCurve::EaseInOut(), 0.5f, 0.5f},
      {AnimationCurve::EaseInOut(), 0.25f, 0.15625f},  // smoothstep
      // Keys given out of order are sorted; a span of 2 scales the tangents.
      {AnimationCurve({{2, 4, 2, 2}, {0, 0, 2, 2}}), 1.0f, 2.0f},
      // An overshooting middle key.
      {AnimationCurve({{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}}), 0.5f, 1.5f},
      {AnimationCurve({{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}}), 0.75f, 1.25f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.time;
}

TEST(AnimationCurve, ConstantOutsideItsKeys) {
  // The steep tangents would show any extrapolation: a slope of 5 carried back to time -1 would
  // give -3 where 3 is expected.
  AnimationCurve curve({{0.2f, 3, 5, 5}, {0.6f, 7, 5, 5}});
  EXPECT_FLOAT_EQ(curve.Evaluate(-1), 3);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.2f), 3);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.6f), 7);
  EXPECT_FLOAT_EQ(curve.Evaluate(9), 7);
  // A curve without keys has no end value to hold and gives 0.
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
}

}  // namespace
