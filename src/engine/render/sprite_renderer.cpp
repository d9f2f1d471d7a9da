/*
 * Lists a sprite with SceneRenderables while it is enabled, using the sprite's own slot.
 */
#include "engine/render/sprite_renderer.hpp"

namespace engine {

void SpriteRenderer::OnEnable() { SceneRenderables::Add(*this, _slot); }
void SpriteRenderer::OnDisable() { SceneRenderables::Remove(*this, _slot); }
SpriteRenderer::~SpriteRenderer() { SceneRenderables::Remove(*this, _slot); }

}  // namespace engine
