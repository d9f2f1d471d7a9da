#pragma once

#include <string>

#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"

namespace pluxo {

// One bit of a piece: its bit template ("LevelBits/" + `Kind`), local pose under the
// descendant named `ParentName` (empty: the piece root) and material name (empty: the
// piece's default colour).
struct LevelPieceBlueprint {
  std::string Kind;
  engine::Vector3 Pos;
  engine::Quaternion Rot;
  engine::Vector3 Scale = {1, 1, 1};
  std::string ParentName;
  std::string MatName;

  bool operator==(const LevelPieceBlueprint&) const = default;
};

}  // namespace pluxo
