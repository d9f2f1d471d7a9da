#pragma once

#include <string>

namespace pluxo {

// One piece of a level: the piece template's name inside its folder, and that folder's
// `Difficulty` value.
struct LevelPieceMeta {
  std::string Name;
  int DiffIndex = 0;

  bool operator==(const LevelPieceMeta&) const = default;
};

}  // namespace pluxo
