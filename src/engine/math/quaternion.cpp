/*
 * Builds rotations from an axis, Euler angles or a view direction, and measures, blends, applies
 * and decomposes them. The rotation formulas assume unit quaternions, so normalized() is the
 * common repair step, and unusable input falls back to identity. Euler() and eulerAngles() must
 * keep the same axis order, or angles would not survive a round trip.
 */
#include "engine/math/quaternion.hpp"

#include <cmath>
#include <limits>

namespace engine {

// The axis need not be unit length; one too short to normalize gives identity.
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0) return identity();
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// The rightmost factor acts on a vector first, so this product turns about z, then x, then y.
// eulerAngles() relies on that order.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  // Looking along `up` leaves the cross product zero, so world forward stands in: looking straight
  // up with the default `up` gives r = (-1, 0, 0).
  if (r.sqrMagnitude() == 0) r = Vector3::Cross(Vector3::forward(), f).normalized();
  Vector3 u = Vector3::Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch solves first for a component known to be large, which keeps the divisor s away
  // from zero. No rotation has trace 3, so s = 4 and w = 1; a half turn about y has trace -1 and
  // takes the m11 branch, where y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // atan2 of the relative rotation stays precise for small angles, where acos does not.
  Quaternion d = Inverse(a.normalized()) * b.normalized();
  float v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // q and -q are the same rotation; dropping the sign of w picks the shorter way, so the result
  // lies in [0, 180].
  return 2.0f * std::atan2(v, std::fabs(d.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  Quaternion bb = b;
  float cosTheta = Dot(a, b);
  // Negating one end keeps its rotation but makes the blend follow the shorter arc.
  if (cosTheta < 0) {
    bb = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  // Nearly equal ends would divide by a sine close to zero, so they are blended linearly and
  // normalized again.
  if (cosTheta > 0.9995f) {
    return Quaternion{a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t, a.w + (bb.w - a.w) * t}
        .normalized();
  }
  float theta = std::acos(cosTheta);
  float sinTheta = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / sinTheta;
  float wb = std::sin(t * theta) / sinTheta;
  return {a.x * wa + bb.x * wb, a.y * wa + bb.y * wb, a.z * wa + bb.z * wb, a.w * wa + bb.w * wb};
}

// Expands q * v * inverse(q) into two cross products, which holds for a unit quaternion only. A 90
// degree turn about y takes (0, 0, 1) to (1, 0, 0).
Vector3 Quaternion::operator*(Vector3 v) const {
  Vector3 u{x, y, z};
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::normalized() const {
  const float lengthSquared = x * x + y * y + z * z + w * w;
  // Already unit to float precision (products of unit rotations are): nothing to do.
  if (std::fabs(lengthSquared - 1.0f) <= 2 * std::numeric_limits<float>::epsilon()) return *this;
  float m = std::sqrt(lengthSquared);
  // A zero, tiny or non-finite quaternion has no usable direction and becomes identity.
  if (m < Mathf::Epsilon || !std::isfinite(m)) return identity();
  const float inverse = 1.0f / m;
  return {x * inverse, y * inverse, z * inverse, w * inverse};
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // Adding 360 to a tiny negative angle can round to 360 itself; snapping to 0 keeps the result
  // below 360.
  if (r >= 360.0f - 1e-4f) r = 0;
  return r;
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  Quaternion q = normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  // With x at 90 degrees either way, y and z turn about the same line and cannot be told apart.
  // All of the turn goes to y: Euler(90, 30, 10) reads back as (90, 20, 0).
  if (std::fabs(sinX) > 0.99999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * Mathf::Rad2Deg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * Mathf::Rad2Deg;
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * Mathf::Rad2Deg;
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * Mathf::Rad2Deg;
  }
  return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

bool Quaternion::IsFinite() const {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

}  // namespace engine
