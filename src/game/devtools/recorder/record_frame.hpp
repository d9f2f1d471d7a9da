#pragma once

#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"

namespace pluxo {

// One recorded pose.
struct RecordFrame {
  engine::Vector3 Pos;
  engine::Quaternion Rot;
};

}  // namespace pluxo
