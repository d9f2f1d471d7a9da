#pragma once

#include <string>
#include <vector>

namespace pluxo {

// One premade level as the level-data asset stores it: the number and the piece names.
struct LevelMetaFile {
  int Level = 0;
  std::vector<std::string> Pieces;

  bool operator==(const LevelMetaFile&) const = default;
};

}  // namespace pluxo
