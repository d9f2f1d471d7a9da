#pragma once

#include <vector>

#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"
#include "game/spline/bezier_control_point_mode.hpp"

namespace pluxo::KestroSpline {

// A chain of cubic Bézier curves in the component's local space: 3n + 1 control points for n
// curves, curve k using points 3k to 3k + 3, and one mode per joint (point 3j). Path followers
// evaluate it; the editing operations keep the joints' modes as points move.
class BezierSpline : public engine::Component {
 public:
  std::vector<engine::Vector3> points;
  std::vector<BezierControlPointMode> modes;
  // When clear, points set through editing are put on y = 0.
  bool IsYAllowed = false;

  // Registers the component and its fields ("points", "modes", "loop", "IsYAllowed").
  static void Register();

  // Checks the loaded points and modes: a spline that cannot be followed is logged once, a
  // wrong number of modes is logged and repaired.
  void Awake() override;

  bool Loop() const { return loop; }
  void SetLoop(bool value);
  int CurveCount() const { return (ControlPointCount() - 1) / 3; }
  int ControlPointCount() const { return static_cast<int>(points.size()); }
  // At least 4 points and 3n + 1 of them.
  bool IsUsable() const;

  // World point at t (0 to 1 over the whole spline; every curve gets an equal share). A spline
  // that is not usable answers its first point, or its own position without points.
  engine::Vector3 GetPoint(float t) const;
  // World tangent at t (rotation and scale applied, not translation); zero when not usable.
  engine::Vector3 GetVelocity(float t) const;
  // The tangent's unit vector; zero where the tangent is zero.
  engine::Vector3 GetDirection(float t) const;

  // Editing. An index outside the points is logged and changes nothing.
  engine::Vector3 GetControlPoint(int index) const;
  void SetControlPoint(int index, engine::Vector3 point);
  BezierControlPointMode GetControlPointMode(int index) const;
  void SetControlPointMode(int index, BezierControlPointMode mode);
  void AddCurve();
  void Reset();

 private:
  // The curve of t: the index of its first point, and t within it.
  struct CurveAt {
    size_t first;
    float t;
  };
  CurveAt SelectCurve(float t) const;
  bool CheckIndex(int index, const char* operation) const;
  bool ModesMatchPoints() const { return modes.size() == static_cast<size_t>(CurveCount() + 1); }
  void EnforceMode(int index);

  bool loop = false;
};

}  // namespace pluxo::KestroSpline
