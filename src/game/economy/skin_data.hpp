#pragma once

#include <memory>
#include <string>

#include "game/economy/skin_type.hpp"

namespace engine {
class Texture;
}

namespace pluxo {

// A skin of the catalogue.
struct SkinData {
  std::string skinName;
  SkinType Type = SkinType::Hole;
};

// A skin of the hole: a texture on the hole's material.
struct HoleSkinData : SkinData {
  std::shared_ptr<engine::Texture> texture;
  float speedMultiplier = 0.5f;  // speed of the hole's turning animation
};

}  // namespace pluxo
