#pragma once
// Private: what the physics world keeps for each object it put into Bullet.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/physics_internal.hpp"
#include "engine/scene/transform_observer.hpp"

namespace engine {
class Transform;
}

namespace engine::physics_internal {

struct WorldState;
struct WorldRecord;
struct JointRecord;

// The values of a collider that its Bullet shape was built from; a change means a rebuild.
struct ColliderSnapshot {
  Vector3 center;
  Vector3 dims;  // box size; sphere (radius); capsule (radius, height, direction)
  Vector3 lossyScale;
  // Pose relative to the body's transform (compound children on other objects).
  Vector3 relativePosition;
  Quaternion relativeRotation;
  bool operator==(const ColliderSnapshot& o) const {
    return SameVector(center, o.center) && SameVector(dims, o.dims) && SameVector(lossyScale, o.lossyScale) &&
           SameVector(relativePosition, o.relativePosition) && SameQuaternion(relativeRotation, o.relativeRotation);
  }
};

// What changed since a record was last synced with its components.
enum Change : uint8_t {
  ShapeChanged = 1 << 0,      // a collider field, or the colliders of a body
  SettingsChanged = 1 << 1,   // a rigid-body field
  PoseChanged = 1 << 2,       // the transform moved (not by the world's own write-back)
  HierarchyChanged = 1 << 3,  // the transform or an ancestor has a new parent
  LayerChanged = 1 << 4,
  ForcesAdded = 1 << 5,
  MembershipChanged = 1 << 6,  // enabled, disabled, or a collider's trigger flag switched
  KinematicSettling = 1 << 7,  // a kinematic body moved last step; stop it unless it moves again
};

// Marks its record when a transform it depends on changes.
class PoseWatch final : public TransformObserver {
 public:
  // `onPose`: what a move means for the record (its pose, or the shape of a compound child).
  PoseWatch(WorldRecord& record, uint8_t onPose) : _record(&record), _onPose(onPose) {}
  ~PoseWatch() { Watch(nullptr); }
  void Watch(Transform* transform);
  Transform* watched() const { return _transform; }
  void OnTransformChanged(Transform& changed, bool reparented) override;

 private:
  WorldRecord* _record;
  Transform* _transform = nullptr;
  uint8_t _onPose;
};

// One object of the Bullet world: a rigid body with its non-trigger colliders, a static collider
// or a trigger collider. The broadphase filter, the contact tracker and the queries read only
// these shared fields.
struct WorldRecord {
  enum class Kind : uint8_t { Static, Body, Trigger };

  WorldRecord(Kind k, WorldState& w) : kind(k), world(w) {}
  WorldRecord(const WorldRecord&) = delete;
  WorldRecord& operator=(const WorldRecord&) = delete;

  const Kind kind;
  WorldState& world;
  // The body this object is, or that a trigger rides on; none for static colliders.
  Rigidbody* owner = nullptr;
  int layer = 0;
  bool dynamic = false;  // a non-kinematic body
  bool detects = true;   // the body's detectCollisions (a trigger's: its body's)
  // The colliders in compound child order; one for static and trigger objects.
  std::vector<Collider*> colliders;
  std::vector<ColliderSnapshot> snapshots;

  std::unique_ptr<btCollisionObject> object;  // a btRigidBody for Kind::Body
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;

  // Transform whose pose the object follows or drives.
  Transform* poseSource = nullptr;
  PoseWatch watch{*this, PoseChanged};
  uint32_t appliedPoseVersion = 0;
  bool poseApplied = false;
  btTransform lastGoodPose = btTransform::getIdentity();
  bool inWorld = false;
  // Disabled but kept, with its Bullet object and shape, to be enabled again. A parked record
  // ignores changes until it is enabled, when it takes in everything at once.
  bool parked = false;

  uint8_t changes = 0;
  bool queued = false;
  size_t index = 0;  // place in the world's list of its kind

  static constexpr uint8_t Everything = 0xff;
  void MarkChanged(uint8_t what);
  // Collider of a contact or ray hit on this object, by compound child index.
  Collider* ColliderAt(int childIndex) const;
};

// A static or trigger collider.
struct ColliderRecord final : WorldRecord {
  using WorldRecord::WorldRecord;
  Collider& collider() const { return *colliders.front(); }
};

// A Rigidbody and its colliders.
struct BodyRecord final : WorldRecord {
  BodyRecord(WorldState& w, Rigidbody& rb) : WorldRecord(Kind::Body, w), rigidbody(&rb) { owner = &rb; }

  Rigidbody* rigidbody;
  // A collider joined or left since the shape was built.
  bool collidersChanged = false;
  // While disabled, a collider below it went to another record: enabling the body claims it.
  bool claimsOnEnable = false;
  // Beside `colliders`: their ids when the body last synced (a collider that left and came back
  // while the body stayed in the world has a new id and needs its contacts renewed), and the
  // watches of those on other objects than the body's, whose moves change the shape.
  std::vector<uint64_t> colliderIds;
  std::vector<std::unique_ptr<PoseWatch>> colliderWatches;
  // Trigger colliders riding on this body.
  std::vector<ColliderRecord*> triggers;
  // Joints holding this body.
  std::vector<JointRecord*> joints;

  // Applied rigid-body settings.
  bool kinematic = false;
  float mass = 1.0f;
  float requestedMass = 1.0f;  // the component's value when last read
  bool useGravity = true;
  float drag = 0.0f;
  float angularDrag = 0.0f;
  bool kinematicMoved = false;
  // A dynamic body below another dynamic body: its pose is written after its ancestors'.
  bool nested = false;
  int depth = 0;

  btRigidBody* body() const { return static_cast<btRigidBody*>(object.get()); }
  void AddCollider(Collider& c);
  void RemoveColliderAt(size_t i);
};

inline WorldRecord* RecordOf(const btCollisionObject* o) {
  return o ? static_cast<WorldRecord*>(o->getUserPointer()) : nullptr;
}

}  // namespace engine::physics_internal
