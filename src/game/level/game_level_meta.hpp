#pragma once

#include <vector>

#include "game/level/level_meta_file.hpp"

namespace pluxo {

// The whole level-data asset: every premade level, normal and bonus, in any order.
struct GameLevelMeta {
  std::vector<LevelMetaFile> Levels;

  bool operator==(const GameLevelMeta&) const = default;
};

}  // namespace pluxo
