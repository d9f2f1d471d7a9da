#pragma once

#include <array>

#include "engine/math/vector.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace pluxo {

// The hole's pull: every physics step the bodies near the hole are drawn towards its centre and
// pressed down into it; a strong core pulls in proportion to the offset, beyond it the pull fades.
// Sits on the object of the hole's own rigid body, whose mass scales the pull.
class GravityWell : public engine::Component {
 public:
  static constexpr int ColliderCapacity = 50;
  static constexpr float MaxPull = 10000;
  // Bodies farther than this (squared) get no pull.
  static constexpr float FarSqr = 10000000;

  // The normal set.
  float MaxRange = 0.3f;        // search radius
  float MinRange = 0.1f;        // inside it a body triggers the swallow haptic
  float MaxForceRange = 0.22f;  // radius of the strong core
  float DownForce = -0.5f;      // vertical part of the pull vector
  // The fever set.
  float FeverMaxRange = 0.45f;
  float FeverMinRange = 0.2f;
  float FeverMaxForceRange = 0.3f;
  float FeverDownForce = -0.5f;

  void Start() override;
  void FixedUpdate() override;

  void StartFever();
  void StopFever();

  // The force on a body whose offset to the hole's centre (centre minus body) is `toHole`.
  engine::Vector3 ForceFor(engine::Vector3 toHole) const;
  float maxRange() const { return _maxRange; }

 private:
  void Use(float maxRange, float minRange, float maxForceRange, float downForce);

  float _maxRange = 0.3f, _minRange = 0.1f, _maxForceRange = 0.22f, _downForce = -0.5f;
  float _maxForceRangeSqr = 0.22f * 0.22f, _minRangeSqr = 0.1f * 0.1f;
  engine::Ref<engine::Rigidbody> _ownRb;
  std::array<engine::Collider*, ColliderCapacity> _colliders{};
  int _mask = 0;
};

}  // namespace pluxo
