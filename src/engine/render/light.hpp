#pragma once

#include <vector>

#include "engine/math/color.hpp"
#include "engine/render/scene_renderables.hpp"
#include "engine/scene/component.hpp"

namespace engine {

enum class LightType : uint8_t { Directional, Point };

// A light of the scene. The renderer uses the first enabled directional light as the main
// light and one more enabled light (directional or point) as the second light; switching a
// light's object or component off switches it off. The main light casts shadows when
// `shadows` is on: one shadow map covering what each camera sees up to `shadowDistance`.
class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;  // point lights
  bool shadows = true;
  float shadowStrength = 0.75f;  // 0: shadows leave the light as it is, 1: they take all of it
  // Biases against surfaces shadowing themselves, in shadow-map texels: along the light, and
  // along the surface's normal.
  float shadowBias = 1.0f;
  float shadowNormalBias = 1.0f;
  // World units in front of the camera that receive shadows; they fade out over its last fifth.
  float shadowDistance = 6;

  void OnEnable() override;
  void OnDisable() override;
  ~Light() override;

  // The scene's enabled lights in the order they were enabled.
  static const std::vector<Light*>& EnabledLights(const Scene& scene);

 private:
  SceneRenderables::Slot _slot;
};

// Scene-wide lighting values.
struct RenderSettings {
  static Color ambientLight;
  static int shadowMapSize;  // texels on a side
};

}  // namespace engine
