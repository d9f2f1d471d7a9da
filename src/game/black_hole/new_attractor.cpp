/*
 * Applies a force to each body found around the centre on every physics step, with a strength that
 * does not depend on the body's distance. Start checks the scene's values, fixes the range used in
 * the strength formula and loads the normal set. The fever switches replace the search radius, the
 * forces and the downward zone, which FixedUpdate and ForceAt read from the next step on.
 */
#include "game/black_hole/new_attractor.hpp"

#include "engine/physics/layer_mask.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/scene.hpp"
#include "game/shared/scene_value.hpp"

namespace pluxo {

void NewAttractor::Start() {
  _mask = engine::LayerMask::GetMask("ObjectInHole", "ObjectOnSurface");
  constexpr auto Finite = SceneValueRule::Finite;
  OuterRange = CheckedSceneValue("NewAttractor", "OuterRange", OuterRange, 0);
  OuterRangeForce = CheckedSceneValue("NewAttractor", "OuterRangeForce", OuterRangeForce, 0, Finite);
  DownForce = CheckedSceneValue("NewAttractor", "DownForce", DownForce, 0, Finite);
  DownForceRange = CheckedSceneValue("NewAttractor", "DownForceRange", DownForceRange, 0);
  DownForceOffsetY = CheckedSceneValue("NewAttractor", "DownForceOffsetY", DownForceOffsetY, 0, Finite);
  FeverOuterRange = CheckedSceneValue("NewAttractor", "FeverOuterRange", FeverOuterRange, 0);
  FeverOuterRangeForce = CheckedSceneValue("NewAttractor", "FeverOuterRangeForce", FeverOuterRangeForce, 0, Finite);
  FeverDownForceRange = CheckedSceneValue("NewAttractor", "FeverDownForceRange", FeverDownForceRange, 0);
  FeverDownForce = CheckedSceneValue("NewAttractor", "FeverDownForce", FeverDownForce, 0, Finite);
  FeverDownForceOffsetY = CheckedSceneValue("NewAttractor", "FeverDownForceOffsetY", FeverDownForceOffsetY, 0, Finite);
  // Taken from the checked OuterRange and set nowhere else, so it has to come after the checks;
  // Use leaves it alone.
  _outerRangeSqr = OuterRange * OuterRange;
  StopFever();
}

void NewAttractor::Use(float outerRange, float outerRangeForce, float downForceRange, float downForce,
                       float downForceOffsetY) {
  _outerRange = outerRange;
  _outerRangeForce = outerRangeForce;
  _downForceRangeSqr = downForceRange * downForceRange;
  _downForce = downForce;
  _downForceOffset = {0, downForceOffsetY, 0};
}

void NewAttractor::StartFever() {
  Use(FeverOuterRange, FeverOuterRangeForce, FeverDownForceRange, FeverDownForce, FeverDownForceOffsetY);
}

void NewAttractor::StopFever() { Use(OuterRange, OuterRangeForce, DownForceRange, DownForce, DownForceOffsetY); }

engine::Vector3 NewAttractor::ForceAt(engine::Vector3 centre, engine::Vector3 bodyPosition) const {
  // Points from the centre to the body, so a negative strength draws the body in and a positive
  // one drives it out. A body exactly at the centre has no direction and gets no force along the
  // line.
  const engine::Vector3 away = bodyPosition - centre;
  const engine::Vector3 direction = away.sqrMagnitude() > 0 ? away.normalized() : engine::Vector3();
  // A first-run range of 0 leaves the strength at its plain force rather than dividing by zero.
  const float strength = _outerRangeSqr > 0 ? _outerRangeForce * (1 - 1 / _outerRangeSqr) : _outerRangeForce;
  engine::Vector3 force = direction * strength;
  // Inside the downward zone the vertical part is replaced, not added to, while x and z keep the
  // pull along the line. The zone is a sphere around the offset point, and its edge is outside.
  if ((bodyPosition - (centre + _downForceOffset)).sqrMagnitude() < _downForceRangeSqr) force.y = _downForce;
  return force;
}

void NewAttractor::FixedUpdate() {
  const auto* world = scene().GetSystem<engine::PhysicsWorld>();
  if (!world) return;
  const engine::Vector3 centre = transform().position();
  const int found = world->OverlapSphere(centre, _outerRange, _colliders.data(), ColliderCapacity, _mask);
  for (int i = found - 1; i >= 0; --i) {
    engine::Rigidbody* body = _colliders[static_cast<size_t>(i)]->attachedRigidbody();
    if (!body) continue;
    body->AddForce(ForceAt(centre, body->transform().position()), engine::ForceMode::Force);
  }
}

}  // namespace pluxo
