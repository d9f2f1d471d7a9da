#include "engine/physics/collider_object.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/shape_builder.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine::physics_internal {

ColliderObjectUpdate UpdateColliderObject(WorldState& w, ColliderRecord& r, uint8_t changes, int collisionFlags,
                                          int activationState) {
  ColliderObjectUpdate result;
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
    if (!(s == r.snapshots[0])) {
      r.snapshots[0] = s;
      rebuild = true;
    }
  }
  const Transform& t = *r.poseSource;
  if (!r.poseApplied || t.poseVersion() != r.appliedPoseVersion) {
    r.appliedPoseVersion = t.poseVersion();
    btTransform pose;
    if (w.PoseFromTransform(r, pose)) {
      r.lastGoodPose = pose;
      result.moved = r.poseApplied;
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
      r.object->setCollisionFlags(r.object->getCollisionFlags() | collisionFlags);
      r.object->setActivationState(activationState);
      r.object->setUserPointer(&r);
    }
    r.object->setCollisionShape(r.shape.get());
  }
  if (!r.inWorld) {
    r.object->setWorldTransform(r.lastGoodPose);
    r.object->setInterpolationWorldTransform(r.lastGoodPose);
    w.AddToWorld(r);
    result.entered = true;
    result.moved = false;
    return result;
  }
  if (result.moved) {
    r.object->setWorldTransform(r.lastGoodPose);
    r.object->setInterpolationWorldTransform(r.lastGoodPose);
    w.world.updateSingleAabb(r.object.get());
  }
  if (filter) w.Refilter(r);
  return result;
}

}  // namespace engine::physics_internal
