#pragma once
// Private: which record each enabled collider and body belongs to.

#include "engine/physics/world_state.hpp"

namespace engine {
class PhysicsWorld;
class Scene;
}  // namespace engine

namespace engine::physics_internal {

// The enabled Rigidbody on the collider's object or nearest above it. A disabled body passed on
// the way notes that it must claim its colliders back when enabled.
Rigidbody* OwnerOf(const Collider& c);
// Puts the enabled colliders that wait for a record into one: the body above them, or a static
// or trigger record of their own.
void AttachPending(WorldState& w);
// Takes the collider out of its record and lets it wait for a new one (when still enabled).
void Reattach(WorldState& w, Collider& c);
// Takes the collider out of its record for good: a body drops it, a record of its own is freed.
void Detach(WorldState& w, Collider& c);
// The body's Rigidbody is gone: its colliders and triggers look for new records.
void ReleaseBody(WorldState& w, BodyRecord& r);
// A parked body lets go of the parts that stayed enabled: they look for new records.
void ReleaseEnabledParts(WorldState& w, BodyRecord& r);
// Takes in the components that were enabled before the world existed.
void Adopt(WorldState& w, Scene& scene, PhysicsWorld& world);

}  // namespace engine::physics_internal
