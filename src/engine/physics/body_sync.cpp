/*
 * Brings each Bullet body in line with its Rigidbody, colliders and transform, and carries
 * simulated poses back to the transforms. SyncBody does the first half: it compares the components
 * with the values last applied, which BodyRecord keeps, and rebuilds or updates only what differs.
 * Shape and settings come before the pose, and the pose before joining the world and taking
 * forces. WriteBackPoses does the second half and notes the pose version it leaves behind, so that
 * the next sync does not take the simulation's own write for a move.
 */
#include "engine/physics/body_sync.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/physics/component_link.hpp"
#include "engine/physics/membership.hpp"
#include "engine/physics/shape_builder.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine::physics_internal {

namespace {

// Zero, negative, infinite and NaN masses all become 1. It warns on each call, so callers ask only
// when a mass is first taken, has changed or starts to matter.
float SafeMass(const Rigidbody& rb) {
  if (std::isfinite(rb.mass()) && rb.mass() > 0) return rb.mass();
  Log::Warning("[Physics] " + ObjectName(rb) + ": mass " + std::to_string(rb.mass()) +
               " is not positive on a dynamic body; using 1");
  return 1.0f;
}

// A negative or non-finite drag counts as none; said once, when the value is taken.
bool UsableDrag(float drag) { return std::isfinite(drag) && drag >= 0; }

void WarnBadDrag(float drag, const Rigidbody& rb, const char* what) {
  if (UsableDrag(drag)) return;
  Log::Warning("[Physics] " + ObjectName(rb) + ": " + what + " " + std::to_string(drag) + " is invalid; using 0");
}

// Keeps the drags as the component gives them, invalid ones included, because ApplySettings
// compares against them to notice a change. ApplyDamping puts 0 in place of an invalid one.
void TakeDrags(BodyRecord& r) {
  const Rigidbody& rb = *r.rigidbody;
  r.drag = rb.drag();
  r.angularDrag = rb.angularDrag();
  WarnBadDrag(r.drag, rb, "drag");
  WarnBadDrag(r.angularDrag, rb, "angularDrag");
}

bool OwnTransform(const BodyRecord& r, const Collider& c) { return &c.transform() == r.poseSource; }

// Drops the colliders that were disabled, became triggers or now sit under another body.
void DropDepartedColliders(WorldState& w, BodyRecord& r, uint8_t changes) {
  // Going from the end keeps the indices still to be visited valid when a collider is removed.
  for (size_t i = r.colliders.size(); i-- > 0;) {
    if (i >= r.colliders.size()) continue;
    Collider& c = *r.colliders[i];
    if (!ComponentLink::Registered(c)) {
      ComponentLink::Record(c) = nullptr;
      r.RemoveColliderAt(i);
    } else if (c.isTrigger() || ((changes & HierarchyChanged) && !OwnTransform(r, c) && OwnerOf(c) != r.rigidbody)) {
      ComponentLink::Record(c) = nullptr;
      r.RemoveColliderAt(i);
      // This collider is still registered, so it is queued to be placed anew; one that is no
      // longer registered is only unlinked.
      w.pendingColliders.push_back(&c);
    }
  }
}

// Describes a collider in the body's frame. With the body unrotated at (1, 0, 0) and the collider
// at (3, 0, 0), the relative position is (2, 0, 0). The inverse is a plain conjugate, so the
// body's rotation must be of unit length.
ColliderSnapshot Snapshot(const BodyRecord& r, const Collider& c) {
  ColliderSnapshot s = TakeSnapshot(c, c.transform().lossyScale());
  if (!OwnTransform(r, c)) {
    Quaternion inverse = Quaternion::Inverse(r.poseSource->rotation());
    s.relativePosition = inverse * (c.transform().position() - r.poseSource->position());
    s.relativeRotation = inverse * c.transform().rotation();
  }
  return s;
}

// Goes through all colliders without stopping at the first difference, since each stored snapshot
// must be current before the shape is built. Snapshots and colliders share their indices.
bool RefreshSnapshots(BodyRecord& r) {
  bool changed = false;
  for (size_t i = 0; i < r.colliders.size(); ++i) {
    ColliderSnapshot s = Snapshot(r, *r.colliders[i]);
    if (!(s == r.snapshots[i])) {
      r.snapshots[i] = s;
      changed = true;
    }
  }
  return changed;
}

void TakeSettings(BodyRecord& r) {
  const Rigidbody& rb = *r.rigidbody;
  r.kinematic = rb.isKinematic();
  r.dynamic = !r.kinematic;
  // A kinematic body gets the substitute mass without a warning, as Bullet is given mass 0 for it
  // anyway.
  r.mass = r.kinematic ? (std::isfinite(rb.mass()) && rb.mass() > 0 ? rb.mass() : 1.0f) : SafeMass(rb);
  r.requestedMass = rb.mass();
  r.useGravity = rb.useGravity();
  r.detects = rb.detectCollisions();
  r.layer = rb.gameObject().layer();
  TakeDrags(r);
}

// Mass, inertia, kinematic flags and continuous collision from the applied settings.
void ApplyMassAndKind(WorldState& w, BodyRecord& r) {
  btRigidBody* body = r.body();
  int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (r.kinematic) {
    body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setMassProps(0, btVector3(0, 0, 0));
    body->setActivationState(DISABLE_DEACTIVATION);
    body->setCcdMotionThreshold(0);
  } else {
    body->setCollisionFlags(flags);
    // An empty shape has no extent to compute inertia from, so it gets the mass on each axis: mass
    // 2 gives (2, 2, 2).
    btVector3 inertia(1, 1, 1);
    if (r.shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
      r.shape->calculateLocalInertia(r.mass, inertia);
    else
      inertia *= r.mass;
    body->setMassProps(r.mass, inertia);
    // setMassProps changes only the local inertia; the world-space tensor has to be refreshed from
    // it.
    body->updateInertiaTensor();
    // Bullet's setActivationState does not leave DISABLE_DEACTIVATION, so a body that was
    // kinematic could never sleep again without the forced change.
    body->forceActivationState(ACTIVE_TAG);
    body->setDeactivationTime(0);
    ConfigureContinuousCollision(*body, *r.shape);
  }
  ApplyGravity(w, r);
}

// Starts the body with mass 0; Rebuild gives it its real mass and kind through ApplyMassAndKind.
// If the transform yields no usable pose, the body starts at the record's last good one.
void CreateBody(WorldState& w, BodyRecord& r) {
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r.shape.get());
  // Born at its pose, so bodies that appear together do not all meet at the origin first.
  if (w.PoseFromTransform(r, info.m_startWorldTransform)) r.lastGoodPose = info.m_startWorldTransform;
  info.m_startWorldTransform = r.lastGoodPose;
  auto body = std::make_unique<btRigidBody>(info);
  body->setSleepingThresholds(SleepLinearThreshold, SleepAngularThreshold);
  // The body holds the record's address, so the record must not move while the body uses it.
  body->setUserPointer(&r);
  r.object = std::move(body);
  ApplyDamping(w, r);
}

// Bullet lets a capsule lying on a face roll on without end (the contact point wanders ahead of
// its axis); a little rolling and spinning friction lets it come to rest.
void ApplyRollingFriction(BodyRecord& r) {
  const bool capsule = std::any_of(r.colliders.begin(), r.colliders.end(),
                                   [](const Collider* c) { return c->shape() == Collider::Shape::Capsule; });
  const float friction = capsule ? CapsuleRollingFriction * UnitScale : 0.0f;
  r.body()->setRollingFriction(friction);
  r.body()->setSpinningFriction(friction);
}

// Takes the body out of the world before its shape is replaced; SyncBody adds it again once the
// pose is set. The shape must be in place before ApplyMassAndKind, which computes the inertia from
// it.
void Rebuild(WorldState& w, BodyRecord& r) {
  w.RemoveFromWorld(r);
  r.collidersChanged = false;
  BuildRecordShape(r);
  if (!r.object)
    CreateBody(w, r);
  else
    r.object->setCollisionShape(r.shape.get());
  ApplyRollingFriction(r);
  ApplyMassAndKind(w, r);
}

// Carried triggers meet what the body's detectCollisions allows.
void RefilterTriggers(WorldState& w, BodyRecord& r) {
  for (ColliderRecord* t : r.triggers) {
    if (t->detects == r.detects) continue;
    t->detects = r.detects;
    w.Refilter(*t);
  }
}

// Returns whether the body's pairs must be filtered again.
bool ApplySettings(WorldState& w, BodyRecord& r) {
  const Rigidbody& rb = *r.rigidbody;
  btRigidBody* body = r.body();
  bool refilter = false;
  if (rb.isKinematic() != r.kinematic) {
    r.kinematic = rb.isKinematic();
    r.dynamic = !r.kinematic;
    w.RemoveFromWorld(r);
    if (!r.kinematic) {
      r.mass = SafeMass(rb);
      // Noted here so that the mass check below does not handle and report the same mass a second
      // time.
      r.requestedMass = rb.mass();
    }
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    ApplyMassAndKind(w, r);
  }
  // Compares with the mass as requested, not as used. A mass of -5 is used as 1, and comparing it
  // with that 1 would find a change and warn at every call.
  if (!r.kinematic && !SameFloat(rb.mass(), r.requestedMass)) {
    r.requestedMass = rb.mass();
    float m = SafeMass(rb);
    if (m != r.mass) {
      r.mass = m;
      ApplyMassAndKind(w, r);
    }
  }
  if (rb.useGravity() != r.useGravity) {
    r.useGravity = rb.useGravity();
    ApplyGravity(w, r);
    // A body that fell asleep hovering must wake to feel its new gravity.
    if (!r.kinematic) body->activate(true);
  }
  if (!SameFloat(rb.drag(), r.drag) || !SameFloat(rb.angularDrag(), r.angularDrag)) {
    TakeDrags(r);
    ApplyDamping(w, r);
  }
  if (rb.detectCollisions() != r.detects) {
    r.detects = rb.detectCollisions();
    // Only reported to SyncBody, which joins it with the other reasons and filters the pairs once,
    // after the pose is set.
    refilter = true;
    RefilterTriggers(w, r);
  }
  return refilter;
}

// Takes the transform's pose over when its version differs from the one last applied. A kinematic
// body also gets the velocity that leads to the new pose, so that it pushes what it meets; a
// dynamic one is simply placed there, keeps its velocity and wakes.
void SyncPose(WorldState& w, BodyRecord& r) {
  const Transform& t = *r.poseSource;
  const bool moved = !r.poseApplied || t.poseVersion() != r.appliedPoseVersion;
  btRigidBody* body = r.body();
  if (r.kinematic) {
    if (!moved) {
      // The first sync without a move clears the velocity left from the last one; otherwise a body
      // at rest would go on pushing its contacts.
      if (r.kinematicMoved) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        r.kinematicMoved = false;
      }
      return;
    }
    btTransform target;
    // Noted before the check, so a bad pose is reported once and not again until the transform
    // changes.
    r.appliedPoseVersion = t.poseVersion();
    if (!w.PoseFromTransform(r, target)) {
      w.WarnBadPose(r);
      return;
    }
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    // A move of 0.1 in a step of 0.02 gives a speed of 5. The first pose has nothing to start
    // from, so it gives no velocity.
    if (r.poseApplied) btTransformUtil::calculateVelocity(body->getWorldTransform(), target, w.step, linear, angular);
    body->setLinearVelocity(linear);
    body->setAngularVelocity(angular);
    // Must come before setWorldTransform, as it reads the pose the body is leaving.
    body->setInterpolationWorldTransform(r.poseApplied ? body->getWorldTransform() : target);
    body->setWorldTransform(target);
    r.lastGoodPose = target;
    r.poseApplied = true;
    r.kinematicMoved = true;
    return;
  }
  if (!moved) return;
  btTransform target;
  if (!w.PoseFromTransform(r, target)) {
    w.WarnBadPose(r);
    w.WriteTransform(r, body->getWorldTransform());  // put the body's own pose back on the transform
    // Read after the write above, whose own change of the transform would otherwise look like a
    // new move.
    r.appliedPoseVersion = t.poseVersion();
    return;
  }
  r.appliedPoseVersion = t.poseVersion();
  r.poseApplied = true;
  r.lastGoodPose = target;
  body->setWorldTransform(target);
  body->setInterpolationWorldTransform(target);
  body->activate(true);
}

bool Finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// Velocity set on the component while the body was out of the world.
void HandOverVelocity(BodyRecord& r) {
  btRigidBody* body = r.body();
  body->setLinearVelocity(ToBullet(ComponentLink::KeptVelocity(*r.rigidbody)));
  body->setAngularVelocity(ToBulletUnscaled(ComponentLink::KeptAngularVelocity(*r.rigidbody)));
  body->clearForces();
}

// Returns whether the forces changed the body's velocity (and woke it).
bool ApplyForces(WorldState& w, BodyRecord& r) {
  ComponentLink::Forces f;
  // TakeForces runs first, so a kinematic body's forces are taken as well and dropped, not saved
  // up for when it turns dynamic.
  if (!ComponentLink::TakeForces(*r.rigidbody, f) || r.kinematic) return false;
  // With mass 2 and a step of 0.02, a force of 10 adds 0.1, an acceleration of 10 adds 0.2, an
  // impulse of 10 adds 5 and a velocity change of 10 adds 10. Pushes that cancel out to zero leave
  // a sleeping body asleep.
  Vector3 dv = (f.force / r.mass + f.acceleration) * w.step + f.impulse / r.mass + f.velocityChange;
  if (dv == Vector3::zero()) return false;
  btRigidBody* body = r.body();
  const btVector3 velocity = body->getLinearVelocity() + ToBullet(dv);
  // Finite pushes may still add up past the largest float.
  if (!Finite(velocity)) {
    Log::Warning("[Physics] " + ObjectName(*r.rigidbody) +
                 ": the forces of this step give no finite velocity; ignored");
    return false;
  }
  body->setLinearVelocity(velocity);
  body->activate(true);
  return true;
}

// A dynamic body below another dynamic body writes its pose after its ancestors.
void UpdateNesting(WorldState& w, BodyRecord& r) {
  bool nested = false;
  int depth = 0;
  for (const Transform* t = r.poseSource->parent(); t; t = t->parent()) {
    // Counts every ancestor, with or without a body, so a transform is always deeper than those
    // above it.
    ++depth;
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && ComponentLink::Registered(*rb)) nested = true;
  }
  if (r.nested == nested && r.depth == depth) return;
  // Taken out before its depth changes and inserted again below, which keeps the list sorted by
  // depth.
  if (r.nested) std::erase(w.nestedBodies, &r);
  r.nested = nested;
  r.depth = depth;
  if (!nested) return;
  // Finds the place behind bodies of equal depth: with depths 1, 3, 3, 5 a new 3 goes just before
  // the 5.
  auto at = std::upper_bound(w.nestedBodies.begin(), w.nestedBodies.end(), depth,
                             [](int d, const BodyRecord* other) { return d < other->depth; });
  w.nestedBodies.insert(at, &r);
}

bool Finite(const btQuaternion& q) {
  return std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

// The body's rotation after a step; a non-finite state is put back to the last good pose, at rest.
btQuaternion CheckedRotation(BodyRecord& r) {
  btRigidBody* body = r.body();
  const btQuaternion rotation = body->getWorldTransform().getRotation();
  if (Finite(body->getWorldTransform().getOrigin()) && Finite(rotation) && Finite(body->getLinearVelocity()) &&
      Finite(body->getAngularVelocity())) {
    // Updated only when position, rotation and both velocities are finite, so there is a sound
    // pose to return to.
    r.lastGoodPose = body->getWorldTransform();
    return rotation;
  }
  Log::Warning("[Physics] " + ObjectName(*r.rigidbody) + ": simulation produced a non-finite state; reset to rest");
  body->setWorldTransform(r.lastGoodPose);
  body->setInterpolationWorldTransform(r.lastGoodPose);
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  body->clearForces();
  return r.lastGoodPose.getRotation();
}

void WriteBack(WorldState& w, BodyRecord& r) {
  // The rotation is taken from the pose once, for the check and for the transform.
  const btQuaternion rotation = CheckedRotation(r);
  w.WriteTransform(r, r.body()->getWorldTransform().getOrigin(), rotation);
  // Read after the write, so that SyncPose sees no move of the transform here.
  r.appliedPoseVersion = r.poseSource->poseVersion();
}

}  // namespace

// The flag is needed besides the gravity value, because Bullet gives its own gravity to a dynamic
// body added to the world unless the flag is set. It reads the kinematic state, so it must run
// again when that changes.
void ApplyGravity(WorldState& w, BodyRecord& r) {
  btRigidBody* body = r.body();
  int flags = body->getFlags();
  if (r.useGravity && !r.kinematic) {
    body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(w.world.getGravity());
  } else {
    body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0, 0, 0));
  }
}

// The damping is worked out for the current step length and holds only for that.
void ApplyDamping(WorldState& w, BodyRecord& r) {
  r.body()->setDamping(DampingFor(UsableDrag(r.drag) ? r.drag : 0, w.step),
                       DampingFor(UsableDrag(r.angularDrag) ? r.angularDrag : 0, w.step));
}

// Applies the changes named by the flags. Pose and forces are looked at on every call, as they
// have their own ways of telling whether anything is new.
void SyncBody(WorldState& w, BodyRecord& r, uint8_t changes) {
  if (r.parked) {
    if (changes & MembershipChanged) ReleaseEnabledParts(w, r);
    return;
  }
  // Done before the snapshots are refreshed, so that the shape is built without the colliders that
  // left.
  if (changes & (MembershipChanged | ShapeChanged | HierarchyChanged)) DropDepartedColliders(w, r, changes);
  bool rebuild = !r.object || r.collidersChanged;
  if (changes & HierarchyChanged) UpdateNesting(w, r);
  // The |= does not short-circuit, so the snapshots are refreshed even when a rebuild is already
  // certain.
  if (changes & (MembershipChanged | ShapeChanged | HierarchyChanged | PoseChanged)) rebuild |= RefreshSnapshots(r);
  // A collider that left and came back while the body stayed in the world has new pairs to tell.
  bool refilter = false;
  for (size_t i = 0; i < r.colliders.size(); ++i) {
    const uint64_t id = ComponentLink::Id(*r.colliders[i]);
    // An id of 0 means none was noted yet, so a collider seen for the first time asks for no
    // filtering.
    refilter |= r.inWorld && r.colliderIds[i] != 0 && r.colliderIds[i] != id;
    r.colliderIds[i] = id;
  }
  // Taken before Rebuild and ApplySettings, which may take the body out for a moment. Such a body
  // is not joining and must not be handed the kept velocity.
  const bool joining = !r.inWorld;
  // A first body needs its mass and kind in the record before Rebuild, which reads them.
  if (!r.object) TakeSettings(r);
  if (rebuild) Rebuild(w, r);
  if (changes & SettingsChanged) refilter |= ApplySettings(w, r);
  if (changes & LayerChanged) {
    const int layer = r.rigidbody->gameObject().layer();
    refilter |= layer != r.layer;
    r.layer = layer;
  }
  SyncPose(w, r);
  if (joining && !r.kinematic) HandOverVelocity(r);
  if (!r.inWorld)
    w.AddToWorld(r);
  else if (refilter)
    w.Refilter(r);
  // The request to sleep is taken before the kinematic check, so a kinematic body uses it up too.
  const bool entersAsleep = joining && ComponentLink::TakeSleepOnEntry(*r.rigidbody) && !r.kinematic && r.inWorld;
  // A force added meanwhile wakes it all the same.
  if (!ApplyForces(w, r) && entersAsleep) w.enteringAsleep.push_back(&r);
  if (r.kinematicMoved) w.settling.push_back(&r);
}

void WriteBackPoses(WorldState& w) {
  // Nested bodies are left to the second loop, which writes them even if they did not move
  // themselves, since an ancestor's write may have shifted their transforms.
  for (btRigidBody* body : w.world.moved()) {
    auto& r = static_cast<BodyRecord&>(*RecordOf(body));
    if (!r.nested) WriteBack(w, r);
  }
  // Writing a parent moves its children's transforms; nested bodies follow in depth order.
  for (BodyRecord* r : w.nestedBodies)
    if (r->dynamic && r->inWorld) WriteBack(w, *r);
}

}  // namespace engine::physics_internal
