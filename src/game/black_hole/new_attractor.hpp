#pragma once

#include <array>

#include "engine/math/vector.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/component.hpp"

namespace pluxo {

// A second attraction model: a pull of fixed strength along the line to its centre, and a fixed
// downward push for bodies near a point below (or above) it. Nothing in the game switches it to
// its fever set; a scene may carry it instead of, or beside, GravityWell.
class NewAttractor : public engine::Component {
 public:
  static constexpr int ColliderCapacity = 32;

  // Set in the scene.
  float OuterRange = 0;
  float OuterRangeForce = 0;
  float DownForce = 0;
  float DownForceRange = 0;
  float DownForceOffsetY = 0;
  float FeverOuterRange = 0;
  float FeverOuterRangeForce = 0;
  float FeverDownForceRange = 0;
  float FeverDownForce = 0;
  float FeverDownForceOffsetY = 0;

  void Start() override;
  void FixedUpdate() override;

  void StartFever();
  void StopFever();

  // The force on a body at `bodyPosition` while the centre is at `centre`.
  engine::Vector3 ForceAt(engine::Vector3 centre, engine::Vector3 bodyPosition) const;

 private:
  // The working set; the strength keeps the first-run range whichever set is in use.
  void Use(float outerRange, float outerRangeForce, float downForceRange, float downForce, float downForceOffsetY);

  float _outerRange = 0;
  float _outerRangeForce = 0;
  float _downForce = 0;
  engine::Vector3 _downForceOffset;
  float _outerRangeSqr = 0;
  float _downForceRangeSqr = 0;
  std::array<engine::Collider*, ColliderCapacity> _colliders{};
  int _mask = 0;
};

}  // namespace pluxo
