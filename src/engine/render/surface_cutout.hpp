#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/material.hpp"
#include "engine/render/scene_renderables.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// A round opening in the surfaces drawn with `surfaceMaterials`, following this object, whose
// position marks the opening's centre on the surface: before each frame is drawn the renderer
// cuts the opening into those materials and draws the dark inside, an open shaft `depth` deep
// from the surface down. Anything below the
// surface inside the opening darkens with its depth, so a body sinking into the opening is seen
// going down into the dark, and the surface around the opening hides what is below it.
class SurfaceCutout : public Component {
 public:
  std::vector<std::shared_ptr<Material>> surfaceMaterials;
  float radius = 0.5f;  // times the transform's x scale
  float rim = 0.04f;    // width of the soft dark rim on the surface around the opening, world units
  float depth = 2;      // of the shaft, world units
  // Below the surface, light falls to about a third every `fadeDepth` world units.
  static constexpr float DefaultFadeDepth = 0.25f;
  float fadeDepth = DefaultFadeDepth;
  Color insideColor{0.1f, 0.09f, 0.12f, 1};  // of the shaft's wall at the surface

  // The opening now, in world units; the radius is 0 when the fields make no opening.
  Vector3 centre() const;
  float worldRadius() const;
  // Cuts the opening into the surface materials as this object stands now.
  void Apply() const;

  // Values that make no sense (a radius or depth below 0, a fade that is not above 0, not finite)
  // are logged once with the object's name and replaced: no opening, no shaft, the default fade.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  ~SurfaceCutout() override;

 private:
  SceneRenderables::Slot _slot;
};

}  // namespace engine
