#pragma once

#include <array>

#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"

namespace pluxo {

// Authoring parameters of a block of bits: `Dimensions` bits along x, y and z, each of
// size `Scales`, stacked from `Offsets`, of the bit kind at `SelectedBitIndex`.
class CubePieceCreator : public engine::Component {
 public:
  std::array<int, 3> Dimensions = {1, 1, 1};
  engine::Vector3 Offsets = {0, 0, 0};
  engine::Vector3 Scales = {1, 1, 1};
  int SelectedBitIndex = 0;
};

}  // namespace pluxo
