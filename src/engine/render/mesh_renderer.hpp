#pragma once

#include <memory>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/scene_renderables.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// Draws a mesh with one shared material per slot: slot i draws submesh i (slots beyond the
// mesh's submeshes draw its last submesh again, as an overlay pass).
class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  std::vector<std::shared_ptr<Material>> sharedMaterials;
  bool castShadows = true;  // into the main light's shadow map (opaque materials only)

  std::shared_ptr<Material> sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
  }
  void SetSharedMaterial(std::shared_ptr<Material> material);

  void OnEnable() override;
  void OnDisable() override;
  ~MeshRenderer() override;

 private:
  SceneRenderables::Slot _slot;
};

}  // namespace engine
