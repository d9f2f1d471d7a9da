#pragma once
// Private: the physics world's hold on the private state of Rigidbody and Collider.

#include <cstdint>
#include <utility>

#include "engine/physics/collider.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine::physics_internal {

struct ComponentLink {
  // Enabled and known to the world, with a fresh id.
  static bool& Registered(Collider& c) { return c._registered; }
  static bool Registered(const Collider& c) { return c._registered; }
  static uint64_t& Id(Collider& c) { return c._physicsId; }
  static WorldRecord*& Record(Collider& c) { return c._record; }
  static WorldRecord* Record(const Collider& c) { return c._record; }

  static bool& Registered(Rigidbody& rb) { return rb._registered; }
  static bool Registered(const Rigidbody& rb) { return rb._registered; }
  static BodyRecord*& Record(Rigidbody& rb) { return rb._record; }
  // Velocities set while the body was not in the world.
  static Vector3 KeptVelocity(const Rigidbody& rb) { return rb._velocity; }
  static Vector3 KeptAngularVelocity(const Rigidbody& rb) { return rb._angularVelocity; }

  static bool& Registered(Joint& j) { return j._registered; }
  static bool Registered(const Joint& j) { return j._registered; }
  static JointRecord*& Record(Joint& j) { return j._record; }
  // Where an automatic connected anchor was found, written without retaking the frame.
  static Vector3& ConnectedAnchor(Joint& j) { return j._connectedAnchor; }
  // Whether Sleep() was called while the body was out of the world; cleared once taken.
  static bool TakeSleepOnEntry(Rigidbody& rb) { return std::exchange(rb._sleepOnEntry, false); }

  // The sums of AddForce since the last step, cleared once taken.
  struct Forces {
    Vector3 force, acceleration, impulse, velocityChange;
  };
  static bool TakeForces(Rigidbody& rb, Forces& out) {
    if (!rb._hasPendingForce) return false;
    out = {rb._pendingForce, rb._pendingAcceleration, rb._pendingImpulse, rb._pendingVelocityChange};
    rb._pendingForce = rb._pendingAcceleration = rb._pendingImpulse = rb._pendingVelocityChange = Vector3::zero();
    rb._hasPendingForce = false;
    return true;
  }
};

}  // namespace engine::physics_internal
