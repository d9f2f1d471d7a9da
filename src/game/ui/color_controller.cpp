#include "game/ui/color_controller.hpp"

#include "engine/render/material.hpp"

namespace pluxo {

void ColorController::OnLevelPassed() {}

Pair<engine::Color, engine::Color> ColorController::GetStartScreenColor() const {
  return {engine::Color{1, 1, 1, 1}, engine::Color{0, 0, 0, 1}};
}

engine::Color ColorController::GetFeverColor() const { return {0, 240.0f / 255, 1, 136.0f / 255}; }

void ColorController::SetHoleTexture(std::shared_ptr<engine::Texture> texture) {
  if (HoleMaterial) HoleMaterial->mainTexture = std::move(texture);
}

}  // namespace pluxo
