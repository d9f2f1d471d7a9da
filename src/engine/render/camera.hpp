#pragma once

#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/matrix4x4.hpp"
#include "engine/math/ray.hpp"
#include "engine/render/scene_renderables.hpp"
#include "engine/scene/component.hpp"

namespace engine {

enum class CameraClearFlags : uint8_t { SolidColor, Depth, Nothing };

// A perspective camera looking along its transform's +z (left-handed). Screen points are in
// pixels with the origin at the bottom left; the screen is Screen's size.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 500;
  Color backgroundColor{0.55f, 0.75f, 0.95f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  uint32_t cullingMask = 0xffffffffu;  // layers drawn
  float depth = 0;                     // cameras draw in increasing depth

  // Of the current scene: the enabled camera tagged "MainCamera", else the first enabled
  // camera; null when none.
  static Camera* main();
  // The same for a given scene.
  static Camera* MainOf(const Scene& scene);
  // The current scene's enabled cameras in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  Matrix4x4 projectionMatrix() const;
  Matrix4x4 worldToCameraMatrix() const;

  // x, y in pixels; z in world units in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The ray from the near plane through the pixel (z is ignored).
  Ray ScreenPointToRay(Vector3 screen) const;
  // The world point at screen (x, y) and z world units in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

 private:
  SceneRenderables::Slot _slot;
};

}  // namespace engine
