#pragma once

#include <memory>

#include "engine/math/color.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_target.hpp"

namespace engine {

class Material;
class SpriteRenderer;

// Ready-made colour and alpha tweens of shared materials and sprites, on the current scene's
// manager. A material tween stops by itself once the material is freed; kill it with
// Tweens::Kill(RenderTweens::Target(material)). A sprite tween has the sprite as its target.
class RenderTweens {
 public:
  static Tween ColorTo(const std::shared_ptr<Material>& material, Color to, float seconds);
  // Alpha only; the colour stays as it is at each step.
  static Tween FadeTo(const std::shared_ptr<Material>& material, float alpha, float seconds);
  static Tween ColorTo(SpriteRenderer& sprite, Color to, float seconds);
  static Tween FadeTo(SpriteRenderer& sprite, float alpha, float seconds);

  static TweenTarget Target(const std::shared_ptr<Material>& material);
};

}  // namespace engine
