/*
 * Answers sphere and ray queries against the Bullet world without changing the simulation. Both
 * take world units, scale them for Bullet, and use the record behind each Bullet object to get
 * back to colliders. The sphere query walks the broadphase trees for candidates and then tests
 * each collider's geometry; the ray query leaves the search to Bullet and filters by layer. Bad
 * input gives no result, with a warning where a value is not usable.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_geometry.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/world_state.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {

using physics_internal::RecordOf;
using physics_internal::WorldRecord;

namespace {

// Nearest hit on the masked layers; remembers the compound child that was hit.
struct MaskedClosestRay final : btCollisionWorld::ClosestRayResultCallback {
  // The mask is kept unsigned so that shifting is a plain bit test: -1 lets every layer through,
  // and 5 lets through layers 0 and 2.
  MaskedClosestRay(const btVector3& from, const btVector3& to, int mask)
      : ClosestRayResultCallback(from, to), layerMask(static_cast<uint32_t>(mask)) {}
  uint32_t layerMask;
  int childIndex = -1;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const WorldRecord* r = RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return r && ((layerMask >> r->layer) & 1u);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // Overwritten with each hit that Bullet reports, as closer ones replace earlier ones, so it
    // ends up matching the final hit. It stays -1 for a shape without children.
    childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }
};

// Collects the colliders of the broadphase leaves that touch a sphere.
struct SphereOverlap final : btDbvt::ICollide {
  Vector3 center;
  float radius = 0;
  uint32_t layerMask = 0;
  Collider** buffer = nullptr;
  int capacity = 0;
  int count = 0;

  void Test(Collider* c) {
    // The cheap tests come first and the geometry test last. The scan for duplicates keeps a
    // collider from being returned twice, and a full buffer ends the work for all later
    // candidates.
    if (count >= capacity || !c || c->IsDestroyed() || c->physicsId() == 0) return;
    if (!((layerMask >> c->gameObject().layer()) & 1u)) return;
    for (int i = 0; i < count; ++i)
      if (buffer[i] == c) return;
    if (physics_internal::OverlapsSphere(*c, center, radius)) buffer[count++] = c;
  }
  void Process(const btDbvtNode* leaf) override {
    auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
    const WorldRecord* r = RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!r) return;
    // One leaf can stand for a whole body, so its box touching the sphere says nothing about a
    // single collider; each is tested alone, with its own object's layer.
    for (Collider* c : r->colliders) Test(c);
  }
};

}  // namespace

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, Collider** buffer, int capacity, int layerMask) const {
  if (!buffer || capacity <= 0) return 0;
  if (!center.IsFinite() || !std::isfinite(radius) || radius < 0) {
    Log::Warning("[Physics] OverlapSphere with a non-finite centre or a bad radius; no results");
    return 0;
  }
  SphereOverlap query;
  query.center = center;
  query.radius = radius;
  query.layerMask = static_cast<uint32_t>(layerMask);
  query.buffer = buffer;
  query.capacity = capacity;
  // The tree holds internal units, so a radius of 0.5 becomes 5 here, while the geometry test
  // keeps using world units.
  btDbvtVolume volume = btDbvtVolume::FromCR(physics_internal::ToBullet(center), radius * physics_internal::UnitScale);
  // Bullet keeps moving and resting objects in separate trees, and an empty one has no root. The
  // traversal stack is shared by the world, so queries must not run at the same time.
  for (const btDbvt& tree : _state->broadphase.m_sets)
    if (tree.m_root) tree.collideTVNoStackAlloc(tree.m_root, volume, _state->queryStack, query);
  return query.count;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, int layerMask) const {
  constexpr float Longest = 1e5f;
  Vector3 dir = direction.normalized();
  if (!origin.IsFinite() || !dir.IsFinite() || dir == Vector3::zero() || std::isnan(maxDistance)) {
    Log::Warning("[Physics] Raycast with a non-finite origin or direction; no hit");
    return false;
  }
  // An infinite distance becomes 100000 units. NaN has to be refused above, since clamp would let
  // it through; a negative distance becomes 0 and misses quietly.
  float length = std::clamp(maxDistance, 0.0f, Longest);
  if (length <= 0) return false;
  btVector3 from = physics_internal::ToBullet(origin), to = physics_internal::ToBullet(origin + dir * length);
  MaskedClosestRay ray(from, to, layerMask);
  _state->world.rayTest(from, to, ray);
  if (!ray.hasHit()) return false;
  const WorldRecord* r = RecordOf(ray.m_collisionObject);
  if (!r) return false;
  hit.point = physics_internal::FromBullet(ray.m_hitPointWorld);
  hit.normal = physics_internal::FromBulletUnscaled(ray.m_hitNormalWorld.normalized());
  // The fraction is relative to the ray itself, so no unit conversion is needed: 0.25 of a 20-unit
  // ray is 5 units.
  hit.distance = ray.m_closestHitFraction * length;
  hit.collider = r->ColliderAt(ray.childIndex);
  hit.rigidbody = r->owner;
  return true;
}

}  // namespace engine
