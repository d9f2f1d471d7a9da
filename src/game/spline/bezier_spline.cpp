/*
 * Evaluates and edits a chain of cubic curves whose neighbours share an end point. Evaluation goes
 * from the whole-spline t through SelectCurve to one curve's four points, then through Bezier and
 * the transform. Edits change points or modes and finish in EnforceMode, which re-places one
 * tangent point to suit the joint's mode, provided there are 3n + 1 points and n + 1 modes. With
 * loop set, the first and last points stand for one joint.
 */
#include "game/spline/bezier_spline.hpp"

#include <cmath>
#include <string>

#include "engine/assets/component_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/math/mathf.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/spline/bezier.hpp"

namespace pluxo::KestroSpline {

using engine::Vector3;

void BezierSpline::Register() {
  engine::ComponentRegistry::Instance()
      .Register<BezierSpline>("BezierSpline")
      .Field("points", &BezierSpline::points)
      .Field("modes", &BezierSpline::modes)
      .Field("loop", &BezierSpline::loop)
      .Field("IsYAllowed", &BezierSpline::IsYAllowed);
}

void BezierSpline::Awake() {
  if (!IsUsable()) {
    engine::Log::Error("[BezierSpline] " + gameObject().name + " has " + std::to_string(points.size()) +
                       " control points; a spline needs 3n + 1 of them and at least 4, so nothing follows it");
    return;
  }
  if (!ModesMatchPoints()) {
    engine::Log::Warning("[BezierSpline] " + gameObject().name + " has " + std::to_string(modes.size()) +
                         " joint modes for " + std::to_string(CurveCount() + 1) +
                         " joints; the missing ones are Free, the extra ones dropped");
    modes.resize(static_cast<size_t>(CurveCount() + 1), BezierControlPointMode::Free);
  }
}

void BezierSpline::SetLoop(bool value) {
  loop = value;
  if (!value || !IsUsable() || !ModesMatchPoints()) return;
  modes.back() = modes.front();
  // Writing point 0 back takes the loop branch, which copies it onto the last point, and then
  // enforces the shared joint's mode.
  SetControlPoint(0, points[0]);
}

bool BezierSpline::IsUsable() const { return points.size() >= 4 && (points.size() - 1) % 3 == 0; }

BezierSpline::CurveAt BezierSpline::SelectCurve(float t) const {
  // Callers check IsUsable() first, as points.size() - 4 would wrap around below four points. At t
  // = 1 the general path would select a curve past the end.
  if (t >= 1) return {points.size() - 4, 1.0f};
  // NaN passes the test above and must not reach the cast to int. With 7 points, t = 0.75 becomes
  // 1.5: the curve starting at point 3, at 0.5.
  t = std::isnan(t) ? 0.0f : engine::Mathf::Clamp01(t) * static_cast<float>(CurveCount());
  const auto whole = static_cast<int>(t);
  return {static_cast<size_t>(whole) * 3, t - static_cast<float>(whole)};
}

Vector3 BezierSpline::GetPoint(float t) const {
  const engine::Transform& own = transform();
  if (!IsUsable()) return points.empty() ? own.position() : own.TransformPoint(points[0]);
  const CurveAt c = SelectCurve(t);
  return own.TransformPoint(
      Bezier::GetPoint(points[c.first], points[c.first + 1], points[c.first + 2], points[c.first + 3], c.t));
}

Vector3 BezierSpline::GetVelocity(float t) const {
  if (!IsUsable()) return {};
  const CurveAt c = SelectCurve(t);
  const engine::Transform& own = transform();
  return own.TransformPoint(Bezier::GetFirstDerivative(points[c.first], points[c.first + 1], points[c.first + 2],
                                                       points[c.first + 3], c.t)) -
         own.position();
}

Vector3 BezierSpline::GetDirection(float t) const { return GetVelocity(t).normalized(); }

bool BezierSpline::CheckIndex(int index, const char* operation) const {
  if (index >= 0 && index < ControlPointCount()) return true;
  engine::Log::Error(std::string("[BezierSpline] ") + operation + ": control point " + std::to_string(index) +
                     " is not one of the " + std::to_string(points.size()) + " points; nothing changes");
  return false;
}

Vector3 BezierSpline::GetControlPoint(int index) const {
  return CheckIndex(index, "GetControlPoint") ? points[static_cast<size_t>(index)] : Vector3();
}

void BezierSpline::SetControlPoint(int index, Vector3 point) {
  if (!CheckIndex(index, "SetControlPoint")) return;
  // Flattened before the delta is taken, so a joint's change of height also reaches the tangent
  // points moved with it.
  if (!IsYAllowed) point.y = 0;
  const auto i = static_cast<size_t>(index);
  const size_t last = points.size() - 1;
  if (i % 3 == 0) {
    const Vector3 delta = point - points[i];
    if (loop && i == 0 && last >= 2) {
      points[1] += delta;
      points[last - 1] += delta;
      points[last] = point;
    } else if (loop && i == last && last >= 2) {
      points[0] = point;
      points[1] += delta;
      points[i - 1] += delta;
    } else {
      if (i > 0) points[i - 1] += delta;
      if (i < last) points[i + 1] += delta;
    }
  }
  points[i] = point;
  EnforceMode(index);
}

BezierControlPointMode BezierSpline::GetControlPointMode(int index) const {
  // Points 2, 3 and 4 give joint 1: a joint and the tangent points beside it share one mode.
  const auto joint = static_cast<size_t>((index + 1) / 3);
  if (!CheckIndex(index, "GetControlPointMode") || joint >= modes.size()) return BezierControlPointMode::Free;
  return modes[joint];
}

void BezierSpline::SetControlPointMode(int index, BezierControlPointMode mode) {
  if (!CheckIndex(index, "SetControlPointMode")) return;
  const auto joint = static_cast<size_t>((index + 1) / 3);
  if (joint >= modes.size()) return;
  modes[joint] = mode;
  if (loop) {
    if (joint == 0)
      modes.back() = mode;
    else if (joint == modes.size() - 1)
      modes.front() = mode;
  }
  EnforceMode(index);
}

void BezierSpline::EnforceMode(int index) {
  if (!IsUsable() || !ModesMatchPoints()) return;
  const auto joint = static_cast<size_t>((index + 1) / 3);
  const BezierControlPointMode mode = modes[joint];
  // An end joint of an open spline has a single tangent point, so there is no opposite one to
  // place.
  if (mode == BezierControlPointMode::Free || (!loop && (joint == 0 || joint == modes.size() - 1))) return;

  const int count = ControlPointCount();
  // Steps over the doubled end point of a loop: with 7 points, -1 becomes 5 and 7 becomes 1.
  const auto wrap = [count](int i) { return i < 0 ? count - 2 : i >= count ? 1 : i; };
  const int middle = static_cast<int>(joint) * 3;
  // The edited side stays and the opposite one gives way: around point 3, index 4 moves point 2,
  // while index 2 or 3 moves point 4.
  const bool fixedBefore = index <= middle;
  const auto fixed = static_cast<size_t>(wrap(fixedBefore ? middle - 1 : middle + 1));
  const auto enforced = static_cast<size_t>(wrap(fixedBefore ? middle + 1 : middle - 1));

  const Vector3 m = points[static_cast<size_t>(middle)];
  Vector3 tangent = m - points[fixed];
  // With m at x = 3 and the fixed point at x = 2, Mirrored puts the other at 4; Aligned, if it was
  // 2 away, puts it at 5.
  if (mode == BezierControlPointMode::Aligned) tangent = tangent.normalized() * Vector3::Distance(m, points[enforced]);
  points[enforced] = m + tangent;
}

void BezierSpline::AddCurve() {
  if (!IsUsable() || !ModesMatchPoints()) {
    engine::Log::Error("[BezierSpline] AddCurve: the spline has " + std::to_string(points.size()) +
                       " control points and " + std::to_string(modes.size()) +
                       " joint modes, not 3n + 1 and n + 1; nothing is added");
    return;
  }
  Vector3 point = points.back();
  for (int i = 0; i < 3; ++i) {
    point.x += 1;
    points.push_back(point);
  }
  modes.push_back(modes.back());
  // The old end point is now an inner joint with tangents on both sides, so its mode takes effect
  // and may move the first new point.
  EnforceMode(ControlPointCount() - 4);
  if (loop) {
    // Moves the new end onto the first point, which keeps the loop closed.
    points.back() = points.front();
    modes.back() = modes.front();
    EnforceMode(0);
  }
}

void BezierSpline::Reset() {
  points = {{0, 0, 0}, {0.6f, 0, 0}, {1.2f, 0, 0}, {1.8f, 0, 0}};
  modes = {BezierControlPointMode::Free, BezierControlPointMode::Free};
}

}  // namespace pluxo::KestroSpline
