#pragma once

#include <cstdint>

namespace engine {

// Where content sits inside a rectangle, for text and for layout groups.
enum class Alignment : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// 0 = left, 0.5 = centre, 1 = right.
constexpr float HorizontalFraction(Alignment a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 = top, 0.5 = middle, 1 = bottom.
constexpr float VerticalFractionFromTop(Alignment a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace engine
