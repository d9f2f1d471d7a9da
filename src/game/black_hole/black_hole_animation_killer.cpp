/*
 * Frees tagged bits that enter the trigger sphere by giving them a new parent and handing their
 * body to physics. Awake stores the sphere and its radius, so that the radius can be changed for a
 * while and brought back later.
 */
#include "game/black_hole/black_hole_animation_killer.hpp"

#include "engine/core/log.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/shared/pluxo_constants.hpp"

namespace pluxo {

void BlackHoleAnimationKiller::Awake() {
  _collider = GetComponent<engine::SphereCollider>();
  if (auto* sphere = _collider.get())
    _defaultColliderRadius = sphere->radius();
  else
    engine::Log::Error("[BlackHoleAnimationKiller] " + gameObject().name + " has no sphere collider");
}

void BlackHoleAnimationKiller::Start() {
  if (!KilledRoot)
    engine::Log::Error("[BlackHoleAnimationKiller] KilledRoot is missing; freed bits stay where they are");
}

void BlackHoleAnimationKiller::OnTriggerEnter(engine::Collider& other) {
  engine::SceneObject& bit = other.gameObject();
  if (!bit.CompareTag(PluxoConstants::PluxoObjectTag)) return;
  // Keeping the world position stops the bit from jumping when its parent changes.
  if (auto* root = KilledRoot.get()) bit.transform().SetParent(root, /*worldPositionStays=*/true);
  // Forces do not move a kinematic body, so the hole could not pull the bit in without this.
  if (auto* body = other.attachedRigidbody()) body->SetIsKinematic(false);
}

void BlackHoleAnimationKiller::SetColliderRadius(float radius) {
  if (auto* sphere = _collider.get()) sphere->SetRadius(radius);
}

void BlackHoleAnimationKiller::ResetColliderRadius() {
  if (auto* sphere = _collider.get()) sphere->SetRadius(_defaultColliderRadius);
}

}  // namespace pluxo
