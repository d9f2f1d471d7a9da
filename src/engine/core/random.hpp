#pragma once

#include <cstdint>

#include "engine/math/vector.hpp"

namespace engine {

// The engine's global random generator. Seed it for tests and replays.
class Random {
 public:
  static void InitState(uint32_t seed);
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float value();
  static Vector3 insideUnitSphere();
  static Vector2 insideUnitCircle();
};

}  // namespace engine
