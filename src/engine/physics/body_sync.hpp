#pragma once
// Private: a Rigidbody and its colliders in the world, and the poses Bullet gives back.

#include "engine/physics/world_state.hpp"

namespace engine::physics_internal {

// Takes in `changes`: the body's colliders (dropping those that left it), its shape, settings,
// layer and transform, the velocity it was given while out of the world and the forces added
// since the last step. A new or re-enabled body enters the world at its transform's pose, asleep
// when Sleep() was called while it was out.
void SyncBody(WorldState& w, BodyRecord& r, uint8_t changes);
// Bullet's gravity for the body from its useGravity and kind.
void ApplyGravity(WorldState& w, BodyRecord& r);
// Damping for the world's step length.
void ApplyDamping(WorldState& w, BodyRecord& r);
// After a step: the poses of the bodies that moved onto their transforms (bodies below other
// bodies after their ancestors); a body whose state turned non-finite goes back to its last good
// pose at rest.
void WriteBackPoses(WorldState& w);

}  // namespace engine::physics_internal
