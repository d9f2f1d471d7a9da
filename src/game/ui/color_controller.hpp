#pragma once

#include <memory>

#include "engine/math/color.hpp"
#include "engine/scene/component.hpp"
#include "game/shared/pair.hpp"

namespace engine {
class Texture;
}

namespace pluxo {

// The colour schemes that change from level to level.
class ColorController : public engine::Component {
 public:
  void OnLevelPassed();
  // Text colours of the start screen and the progress bar on the current scheme.
  Pair<engine::Color, engine::Color> GetStartScreenColor() const;
  engine::Color GetFeverColor() const;
  void SetHoleTexture(std::shared_ptr<engine::Texture> texture);
};

}  // namespace pluxo
