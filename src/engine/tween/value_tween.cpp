/*
 * Blends and repeats rotations by reducing two quaternions to one angle about one axis and
 * applying a scaled part of it to the start.
 */
#include "engine/tween/value_tween.hpp"

#include <cmath>

#include "engine/math/mathf.hpp"

namespace engine {
namespace {

// The rotation taking `a` to `b` the short way, as an angle (degrees) about an axis.
void DeltaAngleAxis(const Quaternion& a, const Quaternion& b, float& degrees, Vector3& axis) {
  Quaternion d = b * Quaternion::Inverse(a);
  // Negating a quaternion keeps its rotation; w at or above 0 holds the angle to 180 degrees at
  // most.
  if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
  float w = Mathf::Clamp(d.w, -1.0f, 1.0f);
  float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
  degrees = 2.0f * std::acos(w) * Mathf::Rad2Deg;
  axis = s > 1e-6f ? Vector3{d.x / s, d.y / s, d.z / s} : Vector3::up();
}

}  // namespace

Quaternion TweenValue<Quaternion>::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  float degrees;
  Vector3 axis;
  DeltaAngleAxis(a, b, degrees, axis);
  return (Quaternion::AngleAxis(degrees * t, axis) * a).normalized();
}

Quaternion TweenValue<Quaternion>::Increment(const Quaternion& start, const Quaternion& end, int cycles) {
  float degrees;
  Vector3 axis;
  DeltaAngleAxis(start, end, degrees, axis);
  // Quaternions repeat every 720 degrees, so 90 degrees over 10 cycles, 900, can turn as 180.
  return (Quaternion::AngleAxis(std::fmod(degrees * static_cast<float>(cycles), 720.0f), axis) * start).normalized();
}

}  // namespace engine
