#pragma once

#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"

namespace pluxo {

// Authoring parameters of a ring of bits: bits every `Angle` degrees on a circle of
// `Radius` around `Offsets`, scaled by `Scales`, turned along the ring when `RotateBits`,
// of the bit kind at `SelectedBitIndex` of the tool's kind list.
class CirclePieceCreator : public engine::Component {
 public:
  float Radius = 0;
  float Angle = 0;
  bool RotateBits = false;
  engine::Vector3 Offsets = {0, 0, 0};
  engine::Vector3 Scales = {1, 1, 1};
  int SelectedBitIndex = 0;
};

}  // namespace pluxo
