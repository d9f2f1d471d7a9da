/*
 * Passes changes of a collider on to the physics world. Setters store the value and mark the
 * collider's record, if it has one, for the world to pick up at the next step. The lifecycle hooks
 * instead call the scene's `PhysicsWorld` directly and do nothing when the scene has none.
 */
#include "engine/physics/collider.hpp"

#include "engine/physics/physics_world.hpp"
#include "engine/physics/world_records.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

using physics_internal::WorldRecord;

// A disabled collider keeps its record, so `_registered` is tested too and it reports no body.
Rigidbody* Collider::attachedRigidbody() const { return _registered && _record ? _record->owner : nullptr; }

void Collider::SetCenter(Vector3 center) { SetShapeField(_center, center); }

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == _isTrigger) return;
  _isTrigger = trigger;
  if (_record) _record->MarkChanged(physics_internal::MembershipChanged);
}

void Collider::ShapeFieldChanged() {
  if (_record) _record->MarkChanged(physics_internal::ShapeChanged);
}

void BoxCollider::SetSize(Vector3 size) { SetShapeField(_size, size); }
void SphereCollider::SetRadius(float radius) { SetShapeField(_radius, radius); }
void CapsuleCollider::SetRadius(float radius) { SetShapeField(_radius, radius); }
void CapsuleCollider::SetHeight(float height) { SetShapeField(_height, height); }
void CapsuleCollider::SetDirection(int direction) { SetShapeField(_direction, direction); }

void Collider::OnEnable() {
  if (PhysicsWorld* world = scene().GetSystem<PhysicsWorld>()) world->ColliderEnabled(*this);
}

void Collider::OnDisable() {
  if (!_registered) return;
  if (PhysicsWorld* world = scene().GetSystem<PhysicsWorld>()) world->ColliderDisabled(*this);
}

void Collider::OnDestroy() {
  // Tests the record, not `_registered`, so the world also hears of a collider that was disabled
  // before it was destroyed.
  if (!_record) return;
  if (PhysicsWorld* world = scene().GetSystem<PhysicsWorld>()) world->ColliderDestroyed(*this);
}

void Collider::OnLayerChanged() {
  // A body's colliders filter by the body's layer.
  if (_record && _record->kind != WorldRecord::Kind::Body) _record->MarkChanged(physics_internal::LayerChanged);
}

}  // namespace engine
