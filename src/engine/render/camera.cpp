/*
 * Registers cameras with SceneRenderables while they are enabled and converts between world space
 * and screen pixels. Lookups such as main() read the list kept there. Both conversions use the
 * tangent of half the vertical field of view, with the aspect ratio widening x, and work the same
 * formula in opposite directions.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/screen.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

namespace {
const std::vector<Camera*> NoCameras;
}  // namespace

Camera* Camera::main() {
  const Scene* scene = Scene::Current();
  return scene ? MainOf(*scene) : nullptr;
}

Camera* Camera::MainOf(const Scene& scene) {
  const std::vector<Camera*>& cameras = SceneRenderables::Of(scene).cameras();
  for (Camera* c : cameras)
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return cameras.empty() ? nullptr : cameras.front();
}

const std::vector<Camera*>& Camera::allCameras() {
  const Scene* scene = Scene::Current();
  return scene ? SceneRenderables::Of(*scene).cameras() : NoCameras;
}

void Camera::OnEnable() { SceneRenderables::Add(*this, _slot); }
void Camera::OnDisable() { SceneRenderables::Remove(*this, _slot); }
Camera::~Camera() { SceneRenderables::Remove(*this, _slot); }

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return Screen::aspect(); }

Matrix4x4 Camera::projectionMatrix() const {
  return Matrix4x4::PerspectiveLH(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // The scale is fixed at one, so scaling the camera's object does not change view depths.
  return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()).inverse();
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  // Keeps the divisions below from dividing by zero for a point level with the camera. Points
  // behind it keep a negative z, which is also returned.
  if (std::fabs(view.z) < 1e-6f) view.z = 1e-6f;
  float ndcX = view.x / (view.z * tanHalf * aspect());
  float ndcY = view.y / (view.z * tanHalf);
  return {(ndcX + 1) * 0.5f * static_cast<float>(pixelWidth()), (ndcY + 1) * 0.5f * static_cast<float>(pixelHeight()),
          view.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  // Maps pixels to -1..1: at a width of 800, x = 600 gives 0.5. The lower bound of 1 avoids
  // dividing by an empty screen.
  float ndcX = screen.x / static_cast<float>(std::max(1, pixelWidth())) * 2 - 1;
  float ndcY = screen.y / static_cast<float>(std::max(1, pixelHeight())) * 2 - 1;
  Vector3 view{ndcX * tanHalf * aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z};
  const Transform& t = transform();
  return t.position() + t.rotation() * view;
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  // Two points of the same pixel, one unit apart in depth, give the direction of the ray.
  Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1});
  return {nearPoint, (farPoint - nearPoint).normalized()};
}

}  // namespace engine
