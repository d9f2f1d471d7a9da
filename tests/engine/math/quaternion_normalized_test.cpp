/*
 * Checks Quaternion::normalized: a unit value comes back as it was, other lengths are scaled to
 * one, and the zero quaternion, which has no direction, becomes identity.
 */
#include <gtest/gtest.h>

#include "engine/math/quaternion.hpp"

using namespace engine;

namespace {

TEST(QuaternionNormalized, UnitValuesStayAndOthersBecomeUnit) {
  const Quaternion unit = Quaternion::Euler(10, 20, 30);
  EXPECT_EQ(unit.normalized(), unit);
  struct Case {
    Quaternion q;
    Quaternion expected;
  };
  // {1, 1, 1, 1} has length 2, so each part becomes 0.5. A length of 1.0001 is nearly one, but
  // must still be corrected.
  const Case cases[] = {
      {{0, 0, 0, 2}, {0, 0, 0, 1}},
      {{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f}},
      {{0, 0, 0, 0}, Quaternion::identity()},
      {{0, 0, 0, 1.0001f}, {0, 0, 0, 1}},
  };
  for (auto& c : cases) {
    Quaternion n = c.q.normalized();
    EXPECT_NEAR(n.x, c.expected.x, 1e-6f);
    EXPECT_NEAR(n.y, c.expected.y, 1e-6f);
    EXPECT_NEAR(n.z, c.expected.z, 1e-6f);
    EXPECT_NEAR(n.w, c.expected.w, 1e-6f);
  }
}

}  // namespace
