#pragma once

#include <vector>

#include "engine/math/color.hpp"
#include "engine/render/scene_renderables.hpp"
#include "engine/scene/component.hpp"

namespace engine {

enum class LightType : uint8_t { Directional, Point };

// A light of the scene. The renderer uses the first enabled directional light as the main
// light and one more enabled light (directional or point) as the second light; switching a
// light's object or component off switches it off.
class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;  // point lights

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
};

}  // namespace engine
