#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector.hpp"

namespace pluxo {

// A bit as a player sees it. Velocities are in world units per frame, judged from where the
// bit was seen over the last frames.
struct SeenBit {
  uint32_t id = 0;  // stays the same while the bit is seen frame after frame
  engine::Vector3 position;
  engine::Vector3 velocity;
  bool isGem = false;
};

// What the autoplay player sees after a frame: the bits in front of the camera, the protected
// character, the hole, and whether the hole is in fever (it has grown and glows).
struct PlayerView {
  engine::Vector3 ball;
  float ballSpeed = 0;  // forward (world z) units per frame
  engine::Vector3 hole;
  float holeScale = 1;
  bool inFever = false;
  std::vector<SeenBit> bits;
};

}  // namespace pluxo
