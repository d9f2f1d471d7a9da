/*
 * Evaluates a single cubic curve in world space: the four local points go through Bezier, then
 * through the component's transform. Without exactly four points the evaluation never reaches
 * Bezier.
 */
#include "game/spline/bezier_curve.hpp"

#include <string>

#include "engine/assets/component_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/spline/bezier.hpp"

namespace pluxo::KestroSpline {

using engine::Vector3;

void BezierCurve::Register() {
  engine::ComponentRegistry::Instance().Register<BezierCurve>("BezierCurve").Field("points", &BezierCurve::points);
}

void BezierCurve::Awake() {
  if (!IsUsable())
    engine::Log::Error("[BezierCurve] " + gameObject().name + " has " + std::to_string(points.size()) +
                       " control points instead of 4; it is evaluated as its own position");
}

Vector3 BezierCurve::GetPoint(float t) const {
  if (!IsUsable()) return transform().position();
  return transform().TransformPoint(Bezier::GetPoint(points[0], points[1], points[2], points[3], t));
}

Vector3 BezierCurve::GetVelocity(float t) const {
  if (!IsUsable()) return {};
  // Subtracting the position cancels the translation that TransformPoint adds: at (5, 0, 0),
  // unrotated and unscaled, a derivative of (0, 0, 3) becomes (5, 0, 3) and then (0, 0, 3) again.
  return transform().TransformPoint(Bezier::GetFirstDerivative(points[0], points[1], points[2], points[3], t)) -
         transform().position();
}

Vector3 BezierCurve::GetDirection(float t) const { return GetVelocity(t).normalized(); }

// Equal steps of 0.6 along z make a straight line of constant velocity.
void BezierCurve::Reset() { points = {{0, 0, 0}, {0, 0, 0.6f}, {0, 0, 1.2f}, {0, 0, 1.8f}}; }

}  // namespace pluxo::KestroSpline
