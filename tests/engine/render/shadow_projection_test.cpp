/*
 * Checks the shadow projection fitted around a camera's view by looking at the clip positions its
 * matrix gives to chosen world points. Corners rebuilds the view's frustum from the camera values
 * alone, and Cases supplies views with light angles. The first test runs over all of them, the
 * other two use only the first. Together they cover containment, the reach for casters outside the
 * view, and a texel grid fixed in the world.
 */
#include "engine/render/shadow_projection.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// The eight frustum corners in world space. The tangent of half the vertical field of view is the
// half height at distance 1. It grows with z, and the aspect turns it into the half width: at 90
// degrees, z 5 and aspect 1 both are 5.
std::vector<Vector3> Corners(const ShadowReceiverView& v) {
  std::vector<Vector3> out;
  float tanHalf = std::tan(v.fieldOfView * 0.5f * Mathf::Deg2Rad);
  for (float z : {v.nearClip, v.farClip})
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f})
        out.push_back(v.position + v.rotation * Vector3{sx * z * tanHalf * v.aspect, sy * z * tanHalf, z});
  return out;
}

struct FitCase {
  const char* what;
  ShadowReceiverView view;
  Vector3 lightEuler;
};

const std::vector<FitCase> Cases = {
    {"the game's camera, sun from the side",
     {{0, 0.95f, -1.35f}, Quaternion::Euler(30, 0, 0), 67, 0.5625f, 0.1f, 6},
     {55, -25, 0}},
    {"landscape, sun from behind", {{3, 2, 10}, Quaternion::Euler(20, 40, 0), 60, 1.78f, 0.3f, 12}, {40, 160, 0}},
    {"looking straight down, sun overhead", {{0, 5, 0}, Quaternion::Euler(90, 0, 0), 45, 1, 0.1f, 5}, {90, 0, 0}},
    {"low sun", {{-2, 1, 4}, Quaternion::Euler(10, -80, 0), 75, 0.5f, 0.05f, 8}, {8, 95, 0}},
};

}  // namespace

TEST(ShadowProjection, TheWholeViewLiesInsideTheLightsVolume) {
  for (const FitCase& c : Cases) {
    ShadowProjection p = FitDirectionalShadow(c.view, Quaternion::Euler(c.lightEuler), 2048, 6);
    for (Vector3 corner : Corners(c.view)) {
      Vector3 clip = p.viewProjection.MultiplyPoint(corner);
      for (int a = 0; a < 3; ++a) {
        EXPECT_GE(clip[a], -1.0f) << c.what << ", axis " << a;
        EXPECT_LE(clip[a], 1.0f) << c.what << ", axis " << a;
      }
    }
    EXPECT_GT(p.texelSize, 0) << c.what;
  }
}

TEST(ShadowProjection, CastersTowardsTheLightWithinReachAreInsideAndFurtherOnesAreNot) {
  const FitCase& c = Cases[0];
  Quaternion light = Quaternion::Euler(c.lightEuler);
  Vector3 towardsLight = light * Vector3::back();
  ShadowProjection p = FitDirectionalShadow(c.view, light, 2048, 6);
  // From the nearest corner to the light, step back towards it.
  Vector3 nearest = Corners(c.view)[0];
  for (Vector3 corner : Corners(c.view))
    if (Vector3::Dot(corner, towardsLight) > Vector3::Dot(nearest, towardsLight)) nearest = corner;
  // The reach given to the fit is 6 units. Clip z falls to -1 at the light's end of the volume, so
  // 5.9 units out is still inside and 6.5 is past it.
  EXPECT_GE(p.viewProjection.MultiplyPoint(nearest + towardsLight * 5.9f).z, -1.0f);
  EXPECT_LT(p.viewProjection.MultiplyPoint(nearest + towardsLight * 6.5f).z, -1.0f);
}

// A world point keeps its place within its texel as the view slides along (the track scrolling by),
// so shadow edges stand still instead of shimmering.
TEST(ShadowProjection, TheTexelGridStaysPutWhileTheViewMoves) {
  const FitCase& c = Cases[0];
  Quaternion light = Quaternion::Euler(c.lightEuler);
  const int size = 1024;
  Vector3 point{0.3f, 0, 1.7f};
  auto texelFraction = [&](const ShadowProjection& p) {
    Vector3 clip = p.viewProjection.MultiplyPoint(point);
    // Clip -1 to 1 becomes 0 to size in texels, so clip 0 lands on texel 512 of 1024.
    float tx = (clip.x * 0.5f + 0.5f) * size, ty = (clip.y * 0.5f + 0.5f) * size;
    return Vector2{tx - std::floor(tx), ty - std::floor(ty)};
  };
  ShadowReceiverView view = c.view;
  ShadowProjection first = FitDirectionalShadow(view, light, size, 6);
  Vector2 before = texelFraction(first);
  for (float step : {0.0013f, 0.21f, 0.5f, 3.7f}) {
    ShadowReceiverView moved = view;
    moved.position += Vector3{0.2f * step, 0, step};
    ShadowProjection p = FitDirectionalShadow(moved, light, size, 6);
    Vector2 after = texelFraction(p);
    EXPECT_NEAR(p.texelSize, first.texelSize, 1e-6f) << step;
    // Fractions near 0 and 1 are the same place on the grid.
    EXPECT_NEAR(std::fmod(after.x - before.x + 1.5f, 1.0f), 0.5f, 0.02f) << step;
    EXPECT_NEAR(std::fmod(after.y - before.y + 1.5f, 1.0f), 0.5f, 0.02f) << step;
  }
}
