#include "engine/render/sprite_renderer.hpp"

#include "engine/render/component_list.hpp"

namespace engine {

namespace {
ComponentList<SpriteRenderer>& List() {
  static ComponentList<SpriteRenderer> list;
  return list;
}
}  // namespace

const std::vector<SpriteRenderer*>& SpriteRenderer::enabledRenderers() { return List().items(); }
void SpriteRenderer::OnEnable() { List().Add(this, _listIndex); }
void SpriteRenderer::OnDisable() { List().Remove(_listIndex); }
SpriteRenderer::~SpriteRenderer() { List().Remove(_listIndex); }

}  // namespace engine
