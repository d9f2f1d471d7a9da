/*
 * Pulls nearby bodies into the hole by adding a force to each of them on every physics step. Start
 * checks the scene's numbers and loads the normal set; StartFever and StopFever then swap the
 * working set that both the search and ForceFor read. ForceFor turns an offset into a force and
 * changes nothing, so it can be called on its own once Start has found the hole's rigid body.
 */
#include "game/black_hole/gravity_well.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene/scene.hpp"
#include "game/black_hole/taptic_handler.hpp"
#include "game/shared/scene_value.hpp"

namespace pluxo {

void GravityWell::Start() {
  _mask = engine::LayerMask::GetMask("ObjectInHole", "ObjectOnSurface");
  _ownRb = GetComponent<engine::Rigidbody>();
  if (!_ownRb) engine::Log::Error("[GravityWell] " + gameObject().name + " has no rigid body; nothing is pulled");
  MaxRange = CheckedSceneValue("GravityWell", "MaxRange", MaxRange, 0.3f);
  MinRange = CheckedSceneValue("GravityWell", "MinRange", MinRange, 0.1f);
  MaxForceRange = CheckedSceneValue("GravityWell", "MaxForceRange", MaxForceRange, 0.22f);
  DownForce = CheckedSceneValue("GravityWell", "DownForce", DownForce, -0.5f, SceneValueRule::Finite);
  FeverMaxRange = CheckedSceneValue("GravityWell", "FeverMaxRange", FeverMaxRange, 0.45f);
  FeverMinRange = CheckedSceneValue("GravityWell", "FeverMinRange", FeverMinRange, 0.2f);
  FeverMaxForceRange = CheckedSceneValue("GravityWell", "FeverMaxForceRange", FeverMaxForceRange, 0.3f);
  FeverDownForce = CheckedSceneValue("GravityWell", "FeverDownForce", FeverDownForce, -0.5f, SceneValueRule::Finite);
  // Copies the checked normal values into the working set, so it has to follow the checks above.
  StopFever();
}

// Squares are stored with the ranges so that distances can be compared without a square root;
// change a range only through here or the two drift apart.
void GravityWell::Use(float maxRange, float minRange, float maxForceRange, float downForce) {
  _maxRange = maxRange;
  _minRange = minRange;
  _maxForceRange = maxForceRange;
  _downForce = downForce;
  _maxForceRangeSqr = maxForceRange * maxForceRange;
  _minRangeSqr = minRange * minRange;
}

void GravityWell::StartFever() { Use(FeverMaxRange, FeverMinRange, FeverMaxForceRange, FeverDownForce); }

void GravityWell::StopFever() { Use(MaxRange, MinRange, MaxForceRange, DownForce); }

engine::Vector3 GravityWell::ForceFor(engine::Vector3 toHole) const {
  const auto* own = _ownRb.get();
  const float s = toHole.sqrMagnitude();
  if (!own || s > FarSqr) return engine::Vector3();
  const engine::Vector3 pull{toHole.x, _downForce, toHole.z};
  // With the default set and mass 1, an offset of 0.2 along x gives s 0.04, under 0.0484, so k is
  // 10 and the force (2, -5, 0). At 0.3 the divisor is 0.09 + 0.25 = 0.34, k is about 2.9 and the
  // force about (0.88, -1.47, 0).
  const float divisor = s < _maxForceRangeSqr ? 0.1f : pull.sqrMagnitude();
  // A zero divisor (no vertical part, body at the centre) pulls as hard as allowed.
  const float k = divisor > 0 ? std::clamp(own->mass() / divisor, 0.0f, MaxPull) : MaxPull;
  return pull * k;
}

void GravityWell::FixedUpdate() {
  const auto* world = scene().GetSystem<engine::PhysicsWorld>();
  const engine::Rigidbody* own = _ownRb.get();
  if (!world || !own) return;
  const engine::Vector3 centre = transform().position();
  const int found = world->OverlapSphere(centre, _maxRange, _colliders.data(), ColliderCapacity, _mask);
  for (int i = 0; i < found; ++i) {
    engine::Rigidbody* body = _colliders[static_cast<size_t>(i)]->attachedRigidbody();
    // The hole's own body can lie inside its search sphere and must not pull itself.
    if (!body || body == own) continue;
    const engine::Vector3 toHole = centre - body->transform().position();
    if (toHole.sqrMagnitude() < _minRangeSqr) TapticHandler::ObjectInBlackHole();
    body->AddForce(ForceFor(toHole), engine::ForceMode::Force);
  }
}

}  // namespace pluxo
