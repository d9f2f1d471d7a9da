#pragma once
// Private: a collider with no body above it, in the world.

#include "engine/physics/world_state.hpp"

namespace engine::physics_internal {

// Takes in `changes`: a static collider follows its shape fields, layer and transform; moving it
// wakes what rests on it. It leaves for a body that appears above it, or to become a trigger.
void SyncStaticCollider(WorldState& w, ColliderRecord& r, uint8_t changes);

}  // namespace engine::physics_internal
