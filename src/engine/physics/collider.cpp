#include "engine/physics/collider.hpp"

#include "engine/physics/physics_internal.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const { return _record ? _record->rigidbody : nullptr; }

void Collider::OnEnable() {
  if (PhysicsWorld* world = scene().GetSystem<PhysicsWorld>()) world->ColliderEnabled(*this);
}

void Collider::OnDisable() {
  if (!_registered) return;
  if (PhysicsWorld* world = scene().GetSystem<PhysicsWorld>()) world->ColliderDisabled(*this);
}

}  // namespace engine
