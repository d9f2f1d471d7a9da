#pragma once
// Private: joints as Bullet constraints, synced after the bodies each step.

#include "engine/physics/world_state.hpp"

namespace engine::physics_internal {

// Builds, adds or takes out the constraints of the joints that changed. A joint holds once both
// its bodies are in the world; while both are kinematic its constraint stays out of Bullet.
void SyncJoints(WorldState& w);

// Bullet's solver corrects the drift of a joint over the following steps, and a fast turn drifts
// in every step; after each step the held joints move their bodies back together (as position
// solvers do), so their anchors stay within a fraction of a millimetre.
void CloseJointGaps(WorldState& w);

// What the joints on a body hear of it.
void BodyEnteredWorld(BodyRecord& body);
void BodyLeftWorld(WorldState& w, BodyRecord& body);
// Before the body's Bullet object is freed: its constraints go with it.
void BodyFreed(WorldState& w, BodyRecord& body);
// A body record was made: joints waiting for one try again.
void BodyCreated(WorldState& w);

// The joint component's enable, disable and destroy.
void JointEnabled(WorldState& w, Joint& joint);
void JointDisabled(WorldState& w, Joint& joint);
void JointDestroyed(WorldState& w, Joint& joint);

}  // namespace engine::physics_internal
