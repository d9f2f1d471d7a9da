#pragma once

namespace engine {

// Registers Rigidbody, BoxCollider, SphereCollider and CapsuleCollider with their fields in the
// component registry, so object templates can carry them. Safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace engine
