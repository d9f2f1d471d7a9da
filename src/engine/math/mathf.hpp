/*
 * Gathers the float constants and stateless scalar functions that the vector, quaternion and
 * colour types build on.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// Scalar helpers shared by the math types.
struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  static constexpr float Epsilon = 1e-6f;

  static float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Equal ends return 0 instead of dividing by zero. Reversed ends work too: a = 10, b = 0, v =
  // 7.5 gives 0.25.
  static float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
  // The tolerance is relative for large values and never below 1e-6: around 1000 it is 0.001.
  static bool Approximately(float a, float b) {
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
  }
  static bool IsFinite(float v) { return std::isfinite(v); }
};

}  // namespace engine
