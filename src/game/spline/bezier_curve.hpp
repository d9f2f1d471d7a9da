#pragma once

#include <vector>

#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"

namespace pluxo::KestroSpline {

// One cubic Bézier curve of four control points in the component's local space.
class BezierCurve : public engine::Component {
 public:
  std::vector<engine::Vector3> points;

  // Registers the component and its field "points".
  static void Register();

  // A curve without exactly four points is logged once; it answers its own position.
  void Awake() override;

  bool IsUsable() const { return points.size() == 4; }
  engine::Vector3 GetPoint(float t) const;
  engine::Vector3 GetVelocity(float t) const;
  engine::Vector3 GetDirection(float t) const;
  void Reset();
};

}  // namespace pluxo::KestroSpline
