#pragma once

#include <memory>

#include "engine/math/color.hpp"
#include "engine/scene/component.hpp"
#include "game/shared/pair.hpp"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace pluxo {

// The colour schemes that change from level to level.
class ColorController : public engine::Component {
 public:
  // The hole's material, which wears the hole skin's texture.
  std::shared_ptr<engine::Material> HoleMaterial;

  void OnLevelPassed();
  // Text colours of the start screen and the progress bar on the current scheme.
  Pair<engine::Color, engine::Color> GetStartScreenColor() const;
  engine::Color GetFeverColor() const;
  void SetHoleTexture(std::shared_ptr<engine::Texture> texture);
};

}  // namespace pluxo
