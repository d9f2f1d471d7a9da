/*
 * Declares stateless evaluation of Bézier curves and their first derivatives. The number of points
 * chooses the overload: three for a quadratic curve, four for the cubic one that the curve and
 * spline components use.
 */
#pragma once

#include "engine/math/vector.hpp"

namespace pluxo::KestroSpline {

// Bézier curves in Bernstein form; t is clamped to [0, 1].
class Bezier {
 public:
  static engine::Vector3 GetPoint(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, float t);
  static engine::Vector3 GetFirstDerivative(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, float t);
  static engine::Vector3 GetPoint(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3,
                                  float t);
  static engine::Vector3 GetFirstDerivative(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                            engine::Vector3 p3, float t);
};

}  // namespace pluxo::KestroSpline
