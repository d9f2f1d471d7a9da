#include "engine/render/mesh_renderer.hpp"

#include "engine/render/component_list.hpp"

namespace engine {

namespace {
ComponentList<MeshRenderer>& List() {
  static ComponentList<MeshRenderer> list;
  return list;
}
}  // namespace

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(material));
  else
    sharedMaterials.front() = std::move(material);
}

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() { return List().items(); }
void MeshRenderer::OnEnable() { List().Add(this, _listIndex); }
void MeshRenderer::OnDisable() { List().Remove(_listIndex); }
MeshRenderer::~MeshRenderer() { List().Remove(_listIndex); }

}  // namespace engine
