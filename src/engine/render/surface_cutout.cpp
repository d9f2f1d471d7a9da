/*
 * Turns an object's transform and the cutout fields into an opening in the listed materials. Awake
 * repairs bad fields before OnEnable registers the cutout; from then on Apply pushes the current
 * centre and radius to the materials, and OnDisable takes the opening out of them again.
 */
#include "engine/render/surface_cutout.hpp"

#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

Vector3 SurfaceCutout::centre() const { return transform().position(); }

float SurfaceCutout::worldRadius() const {
  // Only the x scale counts, and its sign does not: radius 0.5 at x scale -2 gives 1.
  float r = radius * std::fabs(transform().lossyScale().x);
  return std::isfinite(r) && r > 0 ? r : 0;
}

void SurfaceCutout::Apply() const {
  for (const std::shared_ptr<Material>& m : surfaceMaterials)
    if (m) m->SetCutout(centre(), worldRadius(), rim);
}

void SurfaceCutout::Awake() {
  std::string repaired;
  auto repair = [&](float& value, bool ok, float replacement, const char* field) {
    if (ok) return;
    repaired += std::string(repaired.empty() ? "" : ", ") + field + " " + std::to_string(value);
    value = replacement;
  };
  repair(radius, std::isfinite(radius) && radius >= 0, 0, "radius");
  repair(rim, std::isfinite(rim) && rim >= 0, 0, "rim");
  repair(depth, std::isfinite(depth) && depth >= 0, 0, "depth");
  repair(fadeDepth, std::isfinite(fadeDepth) && fadeDepth > 0, DefaultFadeDepth, "fadeDepth");
  if (!repaired.empty())
    Log::Warning("[SurfaceCutout] \"" + gameObject().name + "\": " + repaired + " replaced by safe values");
}

void SurfaceCutout::OnEnable() { SceneRenderables::Add(*this, _slot); }

void SurfaceCutout::OnDisable() {
  SceneRenderables::Remove(*this, _slot);
  // The materials are shared and can outlive this component, so the opening must not stay in them.
  for (const std::shared_ptr<Material>& m : surfaceMaterials)
    if (m) m->ClearCutout();
}

SurfaceCutout::~SurfaceCutout() { SceneRenderables::Remove(*this, _slot); }

}  // namespace engine
