#pragma once

#include "engine/math/vector.hpp"

namespace pluxo {

// The rectangle the hole aims within, in the track frame: x is world x, y is world z
// relative to the protected character.
struct AimBox {
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  engine::Vector2 Clamp(engine::Vector2 p) const;
};

struct InterceptPlan {
  engine::Vector2 aim;  // where the hole goes, track frame
  float frames = 0;     // when it meets the bit there
  bool inTime = false;  // met by the deadline; otherwise `aim` is only the bit's place now
};

// The earliest point of a bit's path (from `bit`, moving by `velocity` per frame in the track
// frame) where the hole, moving at most `reach` per frame from `hole` and staying in `box`,
// can be when the bit is, no later than `deadline` frames. The bit counts as met within
// `captureRadius` of the hole.
InterceptPlan PlanIntercept(engine::Vector2 hole, engine::Vector2 bit, engine::Vector2 velocity, float reach,
                            const AimBox& box, float captureRadius, float deadline);

}  // namespace pluxo
