/*
 * Stores an affine or projection transform and declares the operations that build, combine and
 * apply it. Element access goes through at(), which hides the column-major layout from callers.
 */
#pragma once

#include <array>

#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"

namespace engine {

// Column-major 4x4 matrix (m[column * 4 + row]), as OpenGL expects.
struct Matrix4x4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  // Takes the row first although storage runs by column: at(1, 3) is m[3 * 4 + 1] = m[13]. Indexes
  // are not checked.
  float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
  static Matrix4x4 Translate(Vector3 t) { return TRS(t, Quaternion::identity(), Vector3::one()); }
  // Left-handed perspective: camera looks along +z; clip z in [-1, 1].
  static Matrix4x4 PerspectiveLH(float fovYDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 OrthographicLH(float left, float right, float bottom, float top, float zNear, float zFar);

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 inverse() const;
  // The translation sits in the last column, that is m[12], m[13] and m[14].
  Vector3 GetPosition() const { return {at(0, 3), at(1, 3), at(2, 3)}; }
};

}  // namespace engine
