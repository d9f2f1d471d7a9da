/*
 * Brings one collider's Bullet object in line with its component in a fixed order: layer, shape,
 * pose, then the world. The early steps only record what changed. The later ones either rebuild
 * and add the object, or move and refilter the one already there.
 */
#include "engine/physics/collider_object.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/shape_builder.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine::physics_internal {

void UpdateColliderObject(WorldState& w, ColliderRecord& r, uint8_t changes, const ColliderObjectKind& kind) {
  const Collider& c = r.collider();
  bool filter = false;
  if (changes & LayerChanged) {
    const int layer = c.gameObject().layer();
    filter = layer != r.layer;
    r.layer = layer;
  }
  bool rebuild = !r.object;
  if (changes & (ShapeChanged | PoseChanged)) {
    ColliderSnapshot s = TakeSnapshot(c, c.transform().lossyScale());
    // A pose change also leads here because it may carry a new scale; an equal snapshot keeps the
    // existing shape.
    if (!(s == r.snapshots[0])) {
      r.snapshots[0] = s;
      rebuild = true;
    }
  }
  const Transform& t = *r.poseSource;
  bool moved = false;
  if (!r.poseApplied || t.poseVersion() != r.appliedPoseVersion) {
    r.appliedPoseVersion = t.poseVersion();
    btTransform pose;
    if (w.PoseFromTransform(r, pose)) {
      r.lastGoodPose = pose;
      moved = r.poseApplied;
      r.poseApplied = true;
    } else {
      w.WarnBadPose(r);
    }
  }
  if (rebuild) {
    w.RemoveFromWorld(r);
    BuildRecordShape(r);
    if (!r.object) {
      r.object = std::make_unique<btCollisionObject>();
      r.object->setCollisionFlags(r.object->getCollisionFlags() | kind.collisionFlags);
      r.object->setActivationState(kind.activationState);
      // Leads from Bullet's object back to its record, which must therefore keep its address while
      // the object lives.
      r.object->setUserPointer(&r);
    }
    r.object->setCollisionShape(r.shape.get());
  }
  if (!r.inWorld) {
    r.object->setWorldTransform(r.lastGoodPose);
    r.object->setInterpolationWorldTransform(r.lastGoodPose);
    w.AddToWorld(r);
    if (kind.wakesTouching) w.WakeTouching(r);
    return;
  }
  if (moved) {
    // Wakes neighbours twice: here while the object is still at its old place, and again below
    // once its bounds are at the new one.
    if (kind.wakesTouching) w.WakeTouching(r);
    r.object->setWorldTransform(r.lastGoodPose);
    r.object->setInterpolationWorldTransform(r.lastGoodPose);
    w.world.updateSingleAabb(r.object.get());
    if (kind.wakesTouching) w.WakeTouching(r);
  }
  if (filter) w.Refilter(r);
}

}  // namespace engine::physics_internal
