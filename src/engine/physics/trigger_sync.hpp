#pragma once
// Private: a trigger collider in the world.

#include "engine/physics/world_state.hpp"

namespace engine::physics_internal {

// Takes in `changes`: a trigger follows its transform, shape fields and layer, and meets what
// its carrying body's detectCollisions allows. It leaves when its carrier changes or when it
// stops being a trigger.
void SyncTrigger(WorldState& w, ColliderRecord& r, uint8_t changes);

}  // namespace engine::physics_internal
