#pragma once
// Private: the Bullet object of a static or trigger collider.

#include "engine/physics/world_state.hpp"

namespace engine::physics_internal {

struct ColliderObjectUpdate {
  bool moved = false;    // its pose changed while it was in the world
  bool entered = false;  // it (re)entered the world: new, enabled again or rebuilt
};

// Brings the object of a static or trigger collider up to date with `changes`: builds it at its
// pose the first time (with `collisionFlags` and `activationState`), rebuilds its shape when a
// shape field or the world scale changed, follows its transform and its layer, and puts it into
// the world when it is not there.
ColliderObjectUpdate UpdateColliderObject(WorldState& w, ColliderRecord& r, uint8_t changes, int collisionFlags,
                                          int activationState);

}  // namespace engine::physics_internal
