#pragma once
// Private: the Bullet object of a static or trigger collider.

#include "engine/physics/world_state.hpp"

namespace engine::physics_internal {

// How a static or trigger collider's Bullet object is made.
struct ColliderObjectKind {
  int collisionFlags;
  int activationState;
  // Bodies it held up are woken where it was and where it is after a move or a rebuild.
  bool wakesTouching;
};

// Brings the object of a static or trigger collider up to date with `changes`: builds it at its
// pose the first time, rebuilds its shape when a shape field or the world scale changed, follows
// its transform and its layer, and puts it into the world when it is not there.
void UpdateColliderObject(WorldState& w, ColliderRecord& r, uint8_t changes, const ColliderObjectKind& kind);

}  // namespace engine::physics_internal
