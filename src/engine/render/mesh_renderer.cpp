/*
 * Lists a mesh renderer among its scene's renderables while it is enabled, and sets the first
 * material slot, creating it when there is none.
 */
#include "engine/render/mesh_renderer.hpp"

namespace engine {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(material));
  else
    sharedMaterials.front() = std::move(material);
}

void MeshRenderer::OnEnable() { SceneRenderables::Add(*this, _slot); }
void MeshRenderer::OnDisable() { SceneRenderables::Remove(*this, _slot); }
MeshRenderer::~MeshRenderer() { SceneRenderables::Remove(*this, _slot); }

}  // namespace engine
