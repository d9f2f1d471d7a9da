/*
 * Collects changes for the next sync. Transform events arrive through PoseWatch, become change
 * bits in MarkChanged, and put the record in the world's queue once. Bodies also keep four
 * parallel collider arrays here.
 */
#include "engine/physics/world_records.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/world_state.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine::physics_internal {

void PoseWatch::Watch(Transform* transform) {
  // Prevents registering twice with the same transform.
  if (transform == _transform) return;
  if (_transform) _transform->RemoveObserver(*this);
  _transform = transform;
  if (_transform) _transform->AddObserver(*this);
}

void PoseWatch::OnTransformChanged(Transform& /*changed*/, bool reparented) {
  // The world's own pose write would otherwise return as an outside move.
  if (_record->world.writing == _record) return;
  _record->MarkChanged(static_cast<uint8_t>(_onPose | (reparented ? HierarchyChanged : 0)));
}

void WorldRecord::MarkChanged(uint8_t what) {
  if (parked && !(what & MembershipChanged)) return;
  changes |= what;
  // Already queued, so the new bits simply join the earlier ones.
  if (queued) return;
  queued = true;
  world.queue.push_back(this);
}

Collider* WorldRecord::ColliderAt(int childIndex) const {
  if (colliders.empty()) return nullptr;
  if (childIndex >= 0 && childIndex < static_cast<int>(colliders.size()))
    return colliders[static_cast<size_t>(childIndex)];
  // A hit on a shape that is not a compound has no usable child index.
  return colliders.front();
}

void BodyRecord::AddCollider(Collider& c) {
  colliders.push_back(&c);
  snapshots.emplace_back();
  colliderIds.push_back(0);
  colliderWatches.emplace_back();
  // A collider on the body's own transform moves with it, so its offset cannot change.
  if (&c.transform() != poseSource) {
    colliderWatches.back() = std::make_unique<PoseWatch>(*this, ShapeChanged);
    colliderWatches.back()->Watch(&c.transform());
  }
  collidersChanged = true;
}

void BodyRecord::RemoveColliderAt(size_t i) {
  const auto at = static_cast<std::ptrdiff_t>(i);
  // All four arrays must lose the same index to stay aligned.
  colliders.erase(colliders.begin() + at);
  snapshots.erase(snapshots.begin() + at);
  colliderIds.erase(colliderIds.begin() + at);
  colliderWatches.erase(colliderWatches.begin() + at);
  collidersChanged = true;
}

std::string ObjectName(const Collider& c) { return "\"" + c.gameObject().name + "\""; }
std::string ObjectName(const Rigidbody& rb) { return "\"" + rb.gameObject().name + "\""; }

}  // namespace engine::physics_internal
