/*
 * Checks how a perspective camera maps world points to screen pixels and back through rays, and
 * which camera counts as the main one. Screen points carry the depth along the view direction in
 * z, which makes the way back possible.
 */
#include <cmath>

#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "scene_fixture.hpp"

using namespace engine;

namespace {

class CameraTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    // Fixes the screen centre at (270, 480), which the tests below rely on.
    Screen::SetSize(540, 960);
    SceneObject& o = scene.CreateObject("Camera");
    o.tag = "MainCamera";
    o.transform().SetPosition({1, 2, -3});
    // Position and tilt are both off the axes, so a swapped axis or a forgotten translation shows
    // up.
    o.transform().SetEulerAngles({20, 10, 0});
    camera = &o.AddComponent<Camera>();
    camera->fieldOfView = 50;
  }
  Camera* camera = nullptr;
};

}  // namespace

TEST_F(CameraTest, PointStraightAheadIsAtTheScreenCentre) {
  Vector3 ahead = camera->transform().position() + camera->transform().forward() * 7;
  Vector3 s = camera->WorldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, 270, 1e-2f);
  EXPECT_NEAR(s.y, 480, 1e-2f);
  EXPECT_NEAR(s.z, 7, 1e-4f);
}

TEST_F(CameraTest, RightIsRightAndUpIsUpOnScreen) {
  camera->transform().SetPositionAndRotation({0, 0, 0}, Quaternion::identity());
  Vector3 right = camera->WorldToScreenPoint({1, 0, 5});
  Vector3 up = camera->WorldToScreenPoint({0, 1, 5});
  EXPECT_GT(right.x, 270);
  EXPECT_NEAR(right.y, 480, 1e-3f);
  EXPECT_GT(up.y, 480);
  EXPECT_NEAR(up.x, 270, 1e-3f);
  // The top edge of the view is half the field of view up.
  float tanHalf = std::tan(25 * Mathf::Deg2Rad);
  // Half of the 50 degree view is 25 degrees, so at depth 5 the edge lies 5 * tan(25°), about
  // 2.33, above the axis. Screen y grows upwards, so that is 960.
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 5 * tanHalf, 5}).y, 960, 0.05f);
}

TEST_F(CameraTest, RayThroughAProjectedPointPassesThroughIt) {
  const Vector3 points[] = {{0, 0, 4}, {2, -1, 6}, {-3, 1.5f, 10}, {1, 2, 0.5f}};
  for (Vector3 p : points) {
    Vector3 s = camera->WorldToScreenPoint(p);
    Ray ray = camera->ScreenPointToRay(s);
    EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-4f);
    Vector3 toPoint = p - ray.origin;
    // The direction has unit length, so this dot product is the distance along the ray to the
    // point nearest p.
    float along = Vector3::Dot(toPoint, ray.direction);
    EXPECT_GT(along, 0);
    EXPECT_NEAR((ray.GetPoint(along) - p).magnitude(), 0, 1e-3f) << p.x << "," << p.y << "," << p.z;
    Vector3 back = camera->ScreenToWorldPoint(s);
    EXPECT_NEAR((back - p).magnitude(), 0, 1e-3f);
  }
}

TEST_F(CameraTest, RayStartsOnTheNearPlane) {
  Ray ray = camera->ScreenPointToRay({270, 480, 0});
  // The ray starts away from the camera's position, so the offset along forward must equal the
  // near distance.
  Vector3 offset = ray.origin - camera->transform().position();
  EXPECT_NEAR(Vector3::Dot(offset, camera->transform().forward()), camera->nearClipPlane, 1e-4f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraAndNullWhenAllAreOff) {
  SceneObject& other = scene.CreateObject("Other");
  other.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera);
  // A disabled camera and one on an inactive object are both passed over.
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::main(), other.GetComponent<Camera>()) << "untagged cameras stand in";
  other.SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}
