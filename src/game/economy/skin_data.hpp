#pragma once

#include <string>

#include "game/economy/skin_type.hpp"

namespace pluxo {

// A skin of the catalogue.
struct SkinData {
  std::string skinName;
  SkinType Type = SkinType::Hole;
};

}  // namespace pluxo
