#pragma once
// Private: the Bullet world of a PhysicsWorld and the records of what is in it.

#include <memory>
#include <vector>

#include "engine/physics/collision_configuration.hpp"
#include "engine/physics/contact_tracker.hpp"
#include "engine/physics/dynamics_world.hpp"
#include "engine/physics/joint_record.hpp"
#include "engine/physics/manifold_dispatcher.hpp"
#include "engine/physics/pair_filter.hpp"
#include "engine/physics/world_records.hpp"

namespace engine::physics_internal {

struct WorldState {
  WorldState();
  ~WorldState();
  WorldState(const WorldState&) = delete;
  WorldState& operator=(const WorldState&) = delete;

  CollisionConfiguration configuration;
  ContactTracker contacts;
  ManifoldDispatcher dispatcher{configuration, contacts};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{dispatcher, broadphase, solver, configuration};
  PairFilter filter;

  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<std::unique_ptr<ColliderRecord>> colliderRecords;
  JointSet joints;
  // Records with changes, in the order they changed; `syncing` is the batch being worked through.
  std::vector<WorldRecord*> queue;
  std::vector<WorldRecord*> syncing;
  // Kinematic bodies moved this step, to be stopped at the next unless they move again.
  std::vector<BodyRecord*> settling;
  // Bodies that entered asleep in this step's sync, put to sleep once every record has synced,
  // so that what entered or left beside them does not wake them.
  std::vector<BodyRecord*> enteringAsleep;
  // Enabled colliders not yet in a record.
  std::vector<Collider*> pendingColliders;
  // Dynamic bodies below other dynamic bodies, by depth.
  std::vector<BodyRecord*> nestedBodies;
  std::vector<Collider*> scratchColliders;
  mutable btNodeStack queryStack;

  Vector3 gravity;
  float step = 0.02f;
  uint64_t nextColliderId = 1;
  uint32_t settingsVersion = ~0u;
  int inWorldCount = 0;
  bool adopted = false;
  // The body whose pose the world is writing to its transform: its own watches stay quiet.
  const WorldRecord* writing = nullptr;

  BodyRecord& NewBody(Rigidbody& rb);
  ColliderRecord& NewColliderRecord(WorldRecord::Kind kind, Collider& c);
  // Takes the record out of Bullet and frees it; its components must have let go of it.
  void Delete(WorldRecord& r);

  // Bullet membership. Adding puts the object into the broadphase at its current pose; what
  // rested on an object that leaves wakes up, so nothing is left hanging in the air.
  void AddToWorld(WorldRecord& r);
  void RemoveFromWorld(WorldRecord& r);
  // Wakes the bodies whose bounds overlap the record's in the broadphase.
  void WakeTouching(const WorldRecord& r);
  // Drops the object's pairs and pairs it again with what its bounds overlap, so the filter
  // sees changed layers or body kinds. A dynamic body wakes: what held it up may no longer
  // touch it.
  void Refilter(WorldRecord& r);
  // A disabled record leaves the world and keeps its Bullet object for when it comes back.
  void Park(WorldRecord& r);
  void Unpark(WorldRecord& r);

  // The record's pose from its transform (a collider's at its centre); false when not finite.
  bool PoseFromTransform(const WorldRecord& r, btTransform& out) const;
  void WarnBadPose(const WorldRecord& r) const;
  // Writes `pose` to the record's transform without telling the record.
  void WriteTransform(const WorldRecord& r, const btTransform& pose);
  void WriteTransform(const WorldRecord& r, const btVector3& origin, const btQuaternion& rotation);
};

}  // namespace engine::physics_internal
