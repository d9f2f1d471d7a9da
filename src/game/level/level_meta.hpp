#pragma once

#include <vector>

#include "game/level/level_piece_meta.hpp"

namespace pluxo {

// One level as the game builds it: its number (0-based normal level, -k for the k-th bonus
// level) and its pieces in track order.
struct LevelMeta {
  int Level = 0;
  std::vector<LevelPieceMeta> Pieces;

  bool operator==(const LevelMeta&) const = default;
};

}  // namespace pluxo
