/*
 * Keeps the records behind one Bullet world: makes and frees them, puts their objects in and takes
 * them out, parks them while disabled, and carries poses between transforms and Bullet. A new
 * record starts outside the world, and RemoveFromWorld has to run before its Bullet object is
 * freed, which Delete and the destructor see to. Bodies sit in one list, static and trigger
 * colliders in another, and a record's index is its place there. The inWorld flag makes entering
 * or leaving twice harmless and keeps inWorldCount right.
 */
#include "engine/physics/world_state.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_geometry.hpp"
#include "engine/physics/joint_sync.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine::physics_internal {

namespace {
// Group and mask let everything through, so the filter callback set in the constructor alone
// decides on pairs.
constexpr int AllFilter = btBroadphaseProxy::AllFilter;

// Constant-time removal that gives up list order: erasing index 1 of 4 moves the last record to 1
// and renumbers it. `r` is freed here, so callers must not touch it afterwards.
template <class R>
void Erase(std::vector<std::unique_ptr<R>>& list, WorldRecord& r) {
  const size_t i = r.index;
  std::swap(list[i], list.back());
  list[i]->index = i;
  list.pop_back();
}
}  // namespace

WorldState::WorldState() : gravity(0, PhysicsWorld::DefaultGravity, 0) {
  world.setGravity(ToBullet(gravity));
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  queryStack.reserve(1024);
  queue.reserve(1024);
  syncing.reserve(1024);
  nestedBodies.reserve(64);
}

WorldState::~WorldState() {
  for (auto& r : bodies) RemoveFromWorld(*r);
  for (auto& r : colliderRecords) RemoveFromWorld(*r);
}

BodyRecord& WorldState::NewBody(Rigidbody& rb) {
  auto owned = std::make_unique<BodyRecord>(*this, rb);
  owned->index = bodies.size();
  owned->poseSource = &rb.transform();
  owned->watch.Watch(owned->poseSource);
  bodies.push_back(std::move(owned));
  // Runs once the record is listed and watching its transform, so a joint that retries meets a
  // complete record.
  if (!joints.waiting.empty()) BodyCreated(*this);
  return *bodies.back();
}

ColliderRecord& WorldState::NewColliderRecord(WorldRecord::Kind kind, Collider& c) {
  auto owned = std::make_unique<ColliderRecord>(kind, *this);
  owned->index = colliderRecords.size();
  owned->colliders.push_back(&c);
  owned->snapshots.emplace_back();
  owned->poseSource = &c.transform();
  owned->watch.Watch(owned->poseSource);
  colliderRecords.push_back(std::move(owned));
  return *colliderRecords.back();
}

void WorldState::Delete(WorldRecord& r) {
  RemoveFromWorld(r);
  if (r.queued) {
    // Nulled rather than erased, so the other entries keep their positions; whoever walks these
    // lists must skip nulls.
    std::replace(queue.begin(), queue.end(), &r, static_cast<WorldRecord*>(nullptr));
    std::replace(syncing.begin(), syncing.end(), &r, static_cast<WorldRecord*>(nullptr));
  }
  if (r.kind == WorldRecord::Kind::Body) {
    auto& body = static_cast<BodyRecord&>(r);
    BodyFreed(*this, body);
    std::erase(settling, &body);
    std::erase(enteringAsleep, &body);
    std::erase(nestedBodies, &body);
    Erase(bodies, r);
  } else {
    Erase(colliderRecords, r);
  }
}

void WorldState::AddToWorld(WorldRecord& r) {
  if (r.inWorld || !r.object) return;
  if (r.kind == WorldRecord::Kind::Body) {
    auto& body = static_cast<BodyRecord&>(r);
    world.addRigidBody(body.body(), AllFilter, AllFilter);
    BodyEnteredWorld(body);
  } else {
    world.addCollisionObject(r.object.get(), AllFilter, AllFilter);
  }
  r.inWorld = true;
  ++inWorldCount;
}

void WorldState::RemoveFromWorld(WorldRecord& r) {
  if (!r.inWorld) return;
  // What rests on an awake body shares its island and is awake too; a trigger holds nothing up.
  if (r.kind != WorldRecord::Kind::Trigger && !r.object->isActive()) WakeTouching(r);
  if (r.kind == WorldRecord::Kind::Body) {
    auto& body = static_cast<BodyRecord&>(r);
    BodyLeftWorld(*this, body);
    world.removeRigidBody(body.body());
  } else {
    world.removeCollisionObject(r.object.get());
  }
  r.inWorld = false;
  --inWorldCount;
}

// Goes by overlapping bounding boxes, not contacts, so near neighbours wake too. Needs the
// object's broadphase proxy, hence the call before removal. Without force, activate() leaves
// static and kinematic objects alone.
void WorldState::WakeTouching(const WorldRecord& r) {
  struct Waker final : btBroadphaseAabbCallback {
    const btCollisionObject* self;
    explicit Waker(const btCollisionObject* s) : self(s) {}
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (other != self) other->activate();
      return true;
    }
  };
  const btBroadphaseProxy* own = r.object ? r.object->getBroadphaseHandle() : nullptr;
  if (!own) return;
  Waker waker(r.object.get());
  broadphase.aabbTest(own->m_aabbMin, own->m_aabbMax, waker);
}

// The filter reads the record's layer, owner and detects, so set those before calling.
void WorldState::Refilter(WorldRecord& r) {
  if (!r.inWorld) return;
  btBroadphaseProxy* own = r.object->getBroadphaseHandle();
  if (!own) return;
  // What rests on it may be held up no longer.
  if (r.kind != WorldRecord::Kind::Trigger && !r.object->isActive()) WakeTouching(r);
  // The object keeps its place in the world and in the broadphase tree: only its pairs are made
  // again, each through the filter, as adding it anew would make them.
  btOverlappingPairCache& pairs = *broadphase.getOverlappingPairCache();
  // Dropping the pairs also releases their contact manifolds through the dispatcher.
  pairs.removeOverlappingPairsContainingProxy(own, &dispatcher);
  world.updateSingleAabb(r.object.get());
  struct Pairer final : btBroadphaseAabbCallback {
    btOverlappingPairCache& pairs;
    btBroadphaseProxy* own;
    Pairer(btOverlappingPairCache& p, btBroadphaseProxy* o) : pairs(p), own(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
      if (proxy != own) pairs.addOverlappingPair(own, const_cast<btBroadphaseProxy*>(proxy));
      return true;
    }
  };
  Pairer pairer(pairs, own);
  broadphase.aabbTest(own->m_aabbMin, own->m_aabbMax, pairer);
  // A sleeping body would not notice that its support no longer collides with it.
  if (r.dynamic) r.object->activate(true);
}

void WorldState::Park(WorldRecord& r) {
  RemoveFromWorld(r);
  r.parked = true;
  // Nothing is lost: Unpark marks everything as changed.
  r.changes = 0;
}

void WorldState::Unpark(WorldRecord& r) {
  if (!r.parked) return;
  // Cleared before MarkChanged, because a parked record ignores changes.
  r.parked = false;
  r.poseApplied = false;  // taken from the transform, whatever moved it meanwhile
  r.MarkChanged(WorldRecord::Everything);
}

bool WorldState::PoseFromTransform(const WorldRecord& r, btTransform& out) const {
  const Transform& t = *r.poseSource;
  // A collider's shape is centred on itself, so its object sits at the collider's centre; a body
  // sits at its transform's position.
  Vector3 p = r.kind == WorldRecord::Kind::Body ? t.position() : WorldCenter(*r.colliders.front());
  Quaternion q = t.rotation();
  // `out` stays untouched on failure.
  if (!p.IsFinite() || !q.IsFinite()) return false;
  out = ToBullet(p, q.normalized());
  return true;
}

void WorldState::WarnBadPose(const WorldRecord& r) const {
  Log::Warning("[Physics] \"" + r.poseSource->gameObject().name +
               "\": position or rotation is not finite; keeping its last pose");
}

void WorldState::WriteTransform(const WorldRecord& r, const btTransform& pose) {
  WriteTransform(r, pose.getOrigin(), pose.getRotation());
}

void WorldState::WriteTransform(const WorldRecord& r, const btVector3& origin, const btQuaternion& rotation) {
  // Marks the move as the world's own while the transform tells its observers, so it need not
  // count as a pose change.
  writing = &r;
  r.poseSource->SetPositionAndRotation(FromBullet(origin), FromBullet(rotation));
  writing = nullptr;
}

}  // namespace engine::physics_internal
