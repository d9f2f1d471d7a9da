#pragma once
// Private: what the physics world keeps for each joint.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics_internal.hpp"

namespace engine {
class Joint;
}

namespace engine::physics_internal {

struct BodyRecord;
struct JointSet;

// What changed on a joint since it was last synced.
enum JointChange : uint8_t {
  JointFrameChanged = 1 << 0,     // a field the frame is taken from: take it again
  JointSettingsChanged = 1 << 1,  // limits, collision between the two bodies
  JointBodiesChanged = 1 << 2,    // enabled, or one of its bodies entered, left or was freed
};

// A joint and the Bullet constraint it became, between the bodies it holds.
struct JointRecord {
  JointRecord(JointSet& s, Joint& j) : set(s), joint(&j) {}
  JointRecord(const JointRecord&) = delete;
  JointRecord& operator=(const JointRecord&) = delete;

  JointSet& set;
  Joint* joint;
  // The bodies held, each with this record in its `joints`; Bullet's body A is the own one.
  BodyRecord* own = nullptr;
  BodyRecord* connected = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  // The joint's frame in each body's Bullet frame, kept until a field it is taken from changes.
  btTransform frameInOwn = btTransform::getIdentity();
  btTransform frameInConnected = btTransform::getIdentity();
  bool hasFrames = false;
  bool inWorld = false;
  bool collisionsOff = false;  // as the constraint was added
  // Disabled: out of the world, still linked to its bodies, ignoring changes until enabled.
  bool parked = false;
  // Bad input already reported, so each is said once until the fields change.
  std::vector<std::string> reported;

  uint8_t changes = 0;
  bool queued = false;
  size_t index = 0;  // place in the world's list of joints

  void MarkChanged(uint8_t what);
};

// The joints of a world.
struct JointSet {
  std::vector<std::unique_ptr<JointRecord>> records;
  std::vector<JointRecord*> queue;
  std::vector<JointRecord*> syncing;
  // Joints whose bodies have no record yet; they try again when a body record is made.
  std::vector<JointRecord*> waiting;
  // Joints whose constraint is in Bullet.
  std::vector<JointRecord*> held;
};

inline void JointRecord::MarkChanged(uint8_t what) {
  changes |= what;
  if (queued) return;
  queued = true;
  set.queue.push_back(this);
}

}  // namespace engine::physics_internal
