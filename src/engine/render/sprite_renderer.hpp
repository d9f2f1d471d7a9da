#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/material.hpp"
#include "engine/render/scene_renderables.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// A textured quad in the world, in the transform's x-y plane, facing -z; tinted by `color`
// (alpha fades it). `uvMin`/`uvMax` pick a part of the texture (atlas sprites), uv (0, 0)
// being the bottom left of the image as it is seen.
class SpriteRenderer : public Component {
 public:
  std::shared_ptr<Texture> texture;  // null draws a plain colour
  Color color = Color::white();
  Vector2 size{1, 1};  // world units, before the transform's scale
  Vector2 uvMin{0, 0}, uvMax{1, 1};
  BlendMode blend = BlendMode::Transparent;
  int sortingOrder = 0;  // higher draws later among sprites

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  void OnEnable() override;
  void OnDisable() override;
  ~SpriteRenderer() override;

 private:
  SceneRenderables::Slot _slot;
};

}  // namespace engine
