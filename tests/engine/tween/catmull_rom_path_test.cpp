/*
 * Checks a smooth path through given points, read either by curve parameter or by fraction of its
 * length. The tests cover passing through the points, even speed along the path, and paths too
 * short to have a direction.
 */
#include "engine/tween/catmull_rom_path.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CatmullRomPath, PassesThroughEveryPoint) {
  std::vector<Vector3> points = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 5}};
  CatmullRomPath path(points, 10);
  ASSERT_EQ(path.segmentCount(), 3);
  // Whole parameters fall on the points: four points make three segments, so the parameter runs
  // from 0 to 3.
  for (size_t i = 0; i < points.size(); ++i) ExpectNear(path.PointAtParameter(static_cast<float>(i)), points[i]);
  ExpectNear(path.PointAtDistanceFraction(0), points.front());
  ExpectNear(path.PointAtDistanceFraction(1), points.back());
}

TEST(CatmullRomPath, WalksAStraightLineAtConstantSpeed) {
  CatmullRomPath path({{0, 0, 0}, {0, 0, 10}}, 10);
  EXPECT_NEAR(path.length(), 10.0f, 1e-3f);
  // The curve parameter bunches up at the ends of a two-point segment; the distance table evens it out.
  for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) ExpectNear(path.PointAtDistanceFraction(t), {0, 0, 10 * t}, 0.05f);
}

TEST(CatmullRomPath, DegeneratePathsStayPut) {
  ExpectNear(CatmullRomPath({}, 10).PointAtDistanceFraction(0.5f), Vector3::zero());
  ExpectNear(CatmullRomPath({{1, 2, 3}}, 10).PointAtDistanceFraction(0.5f), {1, 2, 3});
  // Two equal points give a length of zero, and the second argument is zero too. Neither may end
  // in a division by zero, so the point itself must come back.
  ExpectNear(CatmullRomPath({{1, 2, 3}, {1, 2, 3}}, 0).PointAtDistanceFraction(0.5f), {1, 2, 3});
}

}  // namespace
