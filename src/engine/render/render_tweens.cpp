/*
 * Builds colour and alpha tweens for materials and sprites on top of Tweens. Material tweens
 * refuse a null pointer with a warning and an empty Tween, and share the target made by Target, so
 * one Kill call reaches them all.
 */
#include "engine/render/render_tweens.hpp"

#include "engine/core/log.hpp"
#include "engine/render/material.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine {

// The address identifies the material and the weak pointer tells whether it is still alive,
// without keeping it alive.
TweenTarget RenderTweens::Target(const std::shared_ptr<Material>& material) {
  return TweenTarget::Watched(material.get(), std::weak_ptr<const void>(material));
}

Tween RenderTweens::ColorTo(const std::shared_ptr<Material>& material, Color to, float seconds) {
  if (!material) {
    Log::Warning("[Tween] Colour tween of no material ignored");
    return Tween();
  }
  // The watched target stops the tween before a freed material could be touched.
  Material* m = material.get();
  return Tweens::To<Color>([m] { return m->color; }, [m](Color c) { m->color = c; }, to, seconds, Target(material));
}

Tween RenderTweens::FadeTo(const std::shared_ptr<Material>& material, float alpha, float seconds) {
  if (!material) {
    Log::Warning("[Tween] Fade of no material ignored");
    return Tween();
  }
  // This dereferences the material at once, so the null check above must come first.
  return Tweens::Alpha(material->color, alpha, seconds, Target(material));
}

Tween RenderTweens::ColorTo(SpriteRenderer& sprite, Color to, float seconds) {
  return Tweens::Field(sprite, &SpriteRenderer::color, to, seconds);
}

Tween RenderTweens::FadeTo(SpriteRenderer& sprite, float alpha, float seconds) {
  return Tweens::Alpha(sprite.color, alpha, seconds, TweenTarget(sprite));
}

}  // namespace engine
