#include "engine/physics/collider.hpp"

#include "engine/physics/physics_internal.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const { return _record ? _record->rigidbody : nullptr; }

void Collider::SetCenter(Vector3 center) { _center = center; }

void Collider::SetIsTrigger(bool trigger) { _isTrigger = trigger; }

void BoxCollider::SetSize(Vector3 size) { _size = size; }

void SphereCollider::SetRadius(float radius) { _radius = radius; }

void CapsuleCollider::SetRadius(float radius) { _radius = radius; }

void CapsuleCollider::SetHeight(float height) { _height = height; }

void CapsuleCollider::SetDirection(int direction) { _direction = direction; }

void Collider::OnEnable() {
  if (PhysicsWorld* world = scene().GetSystem<PhysicsWorld>()) world->ColliderEnabled(*this);
}

void Collider::OnDisable() {
  if (!_registered) return;
  if (PhysicsWorld* world = scene().GetSystem<PhysicsWorld>()) world->ColliderDisabled(*this);
}

}  // namespace engine
