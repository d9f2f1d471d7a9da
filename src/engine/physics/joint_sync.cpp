/*
 * Turns joint components into Bullet constraints and keeps them in step with their bodies.
 * Enabling, field changes and body events set bits on a record and queue it; SyncJoints drains the
 * queue, and SyncJoint decides whether the joint waits, lets go, or is built and added. Removal
 * does not wait for the queue: a joint disabled or destroyed, or a body leaving, takes the
 * constraint out at once. After the step CloseJointGaps moves the bodies of the held joints.
 * `inWorld`, the held list and Bullet's own list must change together, so adding is done in
 * SyncJoint and removing in TakeOut.
 */
#include "engine/physics/joint_sync.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/component_link.hpp"
#include "engine/physics/joint.hpp"
#include "engine/scene/scene.hpp"

namespace engine::physics_internal {

namespace {

// Passes over the held joints after each step; each pass meets most of what is left, chain by chain.
constexpr int GapPasses = 4;
// What is left open (internal units, 0.2 mm): closing the last of a gap would only fight the
// contacts of a body at rest and keep it from sleeping.
constexpr btScalar GapSlop = 0.002f;

std::string JointName(const Joint& joint) { return "\"" + joint.gameObject().name + "\""; }

// Logs `problem` once until the joint's fields change.
void Report(JointRecord& j, const std::string& problem) {
  if (std::find(j.reported.begin(), j.reported.end(), problem) != j.reported.end()) return;
  j.reported.push_back(problem);
  Log::Warning("[Physics] " + JointName(*j.joint) + ": " + problem);
}

// Does nothing when the constraint is already out, so callers need not check. The constraint
// object and the links to both bodies stay, ready to be added again.
void TakeOut(WorldState& w, JointRecord& j) {
  if (!j.inWorld) return;
  w.world.removeConstraint(j.constraint.get());
  std::erase(w.joints.held, &j);
  j.inWorld = false;
}

// Lets go of both bodies; the constraint, made for their Bullet objects, goes too.
void Unlink(WorldState& w, JointRecord& j) {
  // Bullet keeps a raw pointer to the constraint, so it must come out before the reset frees it.
  TakeOut(w, j);
  j.constraint.reset();
  for (BodyRecord* body : {j.own, j.connected})
    if (body) std::erase(body->joints, &j);
  // `hasFrames` is left alone: a joint that links again keeps its rest pose unless a frame field
  // changed.
  j.own = j.connected = nullptr;
}

void Link(WorldState& w, JointRecord& j, BodyRecord& own, BodyRecord& connected) {
  // The same pair keeps its constraint; any other pair needs a new one, made for its own Bullet
  // objects.
  if (j.own == &own && j.connected == &connected) return;
  Unlink(w, j);
  j.own = &own;
  j.connected = &connected;
  own.joints.push_back(&j);
  connected.joints.push_back(&j);
}

// What keeps the joint from holding anything, or "" when its bodies are usable. `own` and
// `connected` are their records, null while a body has not been enabled yet.
std::string Resolve(const Joint& joint, BodyRecord*& own, BodyRecord*& connected) {
  own = connected = nullptr;
  Rigidbody* ownBody = joint.gameObject().GetComponent<Rigidbody>();
  if (!ownBody || ownBody->IsDestroyed()) return "joint has no Rigidbody on its object; it holds nothing";
  Rigidbody* other = joint.connectedBody().get();
  if (!other) return "joint has no connected body; it holds nothing";
  if (&other->scene() != &joint.scene())
    return "joint's connected body \"" + other->gameObject().name + "\" is on another scene; it holds nothing";
  if (other == ownBody) return "joint is connected to its own body; it holds nothing";
  // A null record is not a problem to report: SyncJoint lets the joint wait for it.
  own = ComponentLink::Record(*ownBody);
  connected = ComponentLink::Record(*other);
  return {};
}

Vector3 UsableAxis(JointRecord& j, Vector3 axis, const char* field, Vector3 fallback) {
  // The bound is on the squared length, so an axis of a millionth or shorter counts as no
  // direction. (0, 2, 0) becomes (0, 1, 0), while (0, 0, 0) gives the fallback.
  if (axis.IsFinite() && axis.sqrMagnitude() > 1e-12f) return axis.normalized();
  Report(j, std::string(field) + " is not a direction; using (" + std::to_string(fallback.x) + ", " +
                std::to_string(fallback.y) + ", " + std::to_string(fallback.z) + ")");
  return fallback;
}

Vector3 UsablePoint(JointRecord& j, Vector3 point, const char* field) {
  if (point.IsFinite()) return point;
  Report(j, std::string(field) + " is not finite; using the object's origin");
  return Vector3::zero();
}

// Columns of the joint's frame in the own body: Bullet turns a hinge about its frame's z axis and
// twists a cone about its x axis.
btMatrix3x3 FrameBasis(JointRecord& j) {
  const Joint& joint = *j.joint;
  const Vector3 axis = UsableAxis(j, joint.axis(), "axis", Vector3::right());
  Vector3 second;
  if (joint.kind() == Joint::Kind::BallSocket) {
    second = UsableAxis(j, static_cast<const BallSocketJoint&>(joint).swingAxis(), "swingAxis", Vector3::up());
    // Removes the part that runs along `axis`. With axis (1, 0, 0) and a swing axis normalized to
    // (0.707, 0.707, 0), (0, 0.707, 0) is left, which is brought to length 1 below.
    second = second - axis * Vector3::Dot(second, axis);
    if (second.sqrMagnitude() < 1e-8f) {
      Report(j, "swingAxis runs along axis; using one square to it");
      second = Vector3::zero();
    }
  }
  if (second.sqrMagnitude() < 1e-8f) {
    // Any direction square to `axis` will do here. The cross product with up vanishes as the axis
    // nears the y axis, so from |y| = 0.9 right is used instead: axis (0, 1, 0) gives (0, 0, -1).
    second = Vector3::Cross(axis, std::fabs(axis.y) < 0.9f ? Vector3::up() : Vector3::right());
  }
  second = second.normalized();
  const Vector3 third = Vector3::Cross(axis, second);
  // Hinge: (second, third, axis); others: (axis, second, third).
  const bool hinge = joint.kind() == Joint::Kind::Hinge;
  // Both orders are cyclic, so the basis stays a rotation and never becomes a mirror image.
  const Vector3 x = hinge ? second : axis, y = hinge ? third : second, z = hinge ? axis : third;
  // The constructor takes rows, so each row gathers one component of the three column vectors.
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

// The joint's frame, taken where both bodies are now.
void TakeFrames(JointRecord& j) {
  Joint& joint = *j.joint;
  const btTransform ownPose = j.own->body()->getWorldTransform();
  const btTransform connectedPose = j.connected->body()->getWorldTransform();
  const Vector3 worldAnchor = joint.transform().TransformPoint(UsablePoint(j, joint.anchor(), "anchor"));
  j.frameInOwn = btTransform(FrameBasis(j), ownPose.inverse() * ToBullet(worldAnchor));
  // The same world frame seen from the connected body, so the two frames coincide now and the
  // present pose reads as angle zero. For unrotated bodies at x = 0 and x = 5 with the anchor at x
  // = 2, the origins are 2 and -3.
  j.frameInConnected = connectedPose.inverse() * (ownPose * j.frameInOwn);
  const Transform& connectedTransform = joint.connectedBody()->transform();
  if (joint.autoConfigureConnectedAnchor()) {
    // Writes the field directly: SetConnectedAnchor would flag the frame as changed, and it would
    // be taken again at each following sync.
    ComponentLink::ConnectedAnchor(joint) = connectedTransform.InverseTransformPoint(worldAnchor);
  } else {
    const Vector3 point = UsablePoint(j, joint.connectedAnchor(), "connectedAnchor");
    // Replaces the origin alone; the orientation still comes from the current poses. A point away
    // from the anchor leaves a gap to be pulled shut.
    j.frameInConnected.setOrigin(connectedPose.inverse() * ToBullet(connectedTransform.TransformPoint(point)));
  }
  j.hasFrames = true;
}

// Needs both frames taken. The own body goes first, with its frame, because swapping the two would
// reverse the sign of a hinge's angle.
void Build(JointRecord& j) {
  btRigidBody& a = *j.own->body();
  btRigidBody& b = *j.connected->body();
  switch (j.joint->kind()) {
    case Joint::Kind::Hinge:
      j.constraint = std::make_unique<btHingeConstraint>(a, b, j.frameInOwn, j.frameInConnected, false);
      break;
    case Joint::Kind::BallSocket:
      j.constraint = std::make_unique<btConeTwistConstraint>(a, b, j.frameInOwn, j.frameInConnected);
      break;
    case Joint::Kind::Fixed:
      j.constraint = std::make_unique<btFixedConstraint>(a, b, j.frameInOwn, j.frameInConnected);
      break;
  }
}

// A limit in degrees, replaced by `fallback` (said once) when it is not finite, and held to [lo, hi].
float UsableDegrees(JointRecord& j, float degrees, const char* field, float lo, float hi, float fallback) {
  // Has to come before the range test: NaN fails both comparisons there and would pass as a usable
  // limit.
  if (!std::isfinite(degrees)) {
    Report(j, std::string(field) + " is not finite; using " + std::to_string(fallback));
    return fallback;
  }
  if (degrees < lo || degrees > hi) {
    // For a range of -180 to 180, a limit of -200 is held at -180.
    const float held = std::clamp(degrees, lo, hi);
    Report(j, std::string(field) + " " + std::to_string(degrees) + " is outside " + std::to_string(lo) + " to " +
                  std::to_string(hi) + "; using " + std::to_string(held));
    return held;
  }
  return degrees;
}

void ApplyHingeLimits(JointRecord& j) {
  const auto& joint = static_cast<const HingeJoint&>(*j.joint);
  auto& hinge = static_cast<btHingeConstraint&>(*j.constraint);
  if (!joint.useLimits()) {
    hinge.setLimit(1, -1);  // a range below zero: free
    return;
  }
  float lo = UsableDegrees(j, joint.minAngle(), "minAngle", -180, 180, -90);
  float hi = UsableDegrees(j, joint.maxAngle(), "maxAngle", -180, 180, 90);
  // Bullet reads a lower limit above the upper one as a free hinge, so the order is put right
  // first: 30 and -10 become -10 to 30.
  if (lo > hi) {
    Report(j, "minAngle is above maxAngle; the two are swapped");
    std::swap(lo, hi);
  }
  hinge.setLimit(lo * Mathf::Deg2Rad, hi * Mathf::Deg2Rad);
}

void ApplyBallSocketLimits(JointRecord& j) {
  const auto& joint = static_cast<const BallSocketJoint&>(*j.joint);
  const float twist = UsableDegrees(j, joint.twistLimit(), "twistLimit", 0, 180, 45);
  const float swing1 = UsableDegrees(j, joint.swing1Limit(), "swing1Limit", 0, 180, 45);
  const float swing2 = UsableDegrees(j, joint.swing2Limit(), "swing2Limit", 0, 180, 45);
  // Bullet's first swing span turns about the frame's z axis, its second about y (`swingAxis`).
  static_cast<btConeTwistConstraint&>(*j.constraint)
      .setLimit(swing2 * Mathf::Deg2Rad, swing1 * Mathf::Deg2Rad, twist * Mathf::Deg2Rad);
}

void ApplyLimits(JointRecord& j) {
  switch (j.joint->kind()) {
    case Joint::Kind::Hinge:
      ApplyHingeLimits(j);
      break;
    case Joint::Kind::BallSocket:
      ApplyBallSocketLimits(j);
      break;
    case Joint::Kind::Fixed:
      break;
  }
}

void Wait(WorldState& w, JointRecord& j) {
  // A joint still waiting can be synced again, after a field change for instance, and must not be
  // listed twice.
  if (std::find(w.joints.waiting.begin(), w.joints.waiting.end(), &j) == w.joints.waiting.end())
    w.joints.waiting.push_back(&j);
}

void SyncJoint(WorldState& w, JointRecord& j, uint8_t changes) {
  // SyncJoints has already cleared these bits, so they are put back; otherwise a field set while
  // disabled would be lost. Enabling queues the record again.
  if (j.parked) {
    j.changes |= changes;  // taken in when it is enabled
    return;
  }
  // Enabling also counts as a settings change, so a lasting problem is said again when the joint
  // comes back. Body events alone do not repeat it.
  if (changes & (JointFrameChanged | JointSettingsChanged)) j.reported.clear();
  // A Bullet constraint copies its frames when it is made, so new frames need a new constraint.
  if (changes & JointFrameChanged) {
    TakeOut(w, j);
    j.constraint.reset();
    j.hasFrames = false;
  }
  BodyRecord* own = nullptr;
  BodyRecord* connected = nullptr;
  // A joint with such a problem is not put on the waiting list; it is tried again when something
  // marks it, such as SetConnectedBody or enabling.
  if (const std::string problem = Resolve(*j.joint, own, connected); !problem.empty()) {
    Report(j, problem);
    Unlink(w, j);
    return;
  }
  if (!own || !connected) {
    Unlink(w, j);
    Wait(w, j);
    return;
  }
  Link(w, j, *own, *connected);
  // The joint stays linked, so it hears from BodyEnteredWorld when the absent body arrives.
  if (!own->inWorld || !connected->inWorld) {
    TakeOut(w, j);
    return;
  }
  // The order matters: Build reads the frames, and the limits are set on the constraint. Frames
  // and constraint survive a stay outside the world, so the rest pose does too.
  if (!j.hasFrames) TakeFrames(j);
  if (!j.constraint) Build(j);
  ApplyLimits(j);
  const bool collisionsOff = !j.joint->enableCollision();
  if (!own->dynamic && !connected->dynamic) {
    TakeOut(w, j);  // two kinematic bodies: nothing to hold
    return;
  }
  // Bullet takes the collision setting when a constraint is added, so changing it means taking the
  // constraint out and adding it again.
  if (j.inWorld && j.collisionsOff != collisionsOff) TakeOut(w, j);
  if (!j.inWorld) {
    w.world.addConstraint(j.constraint.get(), collisionsOff);
    w.joints.held.push_back(&j);
    j.collisionsOff = collisionsOff;
    j.inWorld = true;
  }
  // Sleeping bodies are not solved, so a new constraint or limit would have no effect until
  // something else woke them.
  own->body()->activate(true);
  connected->body()->activate(true);
}

// [v]×, so that Cross(v) * u = v × u.
btMatrix3x3 Cross(const btVector3& v) { return btMatrix3x3(0, -v.z(), v.y(), v.z(), 0, -v.x(), -v.y(), v.x(), 0); }

// `angle` is a rotation vector: its direction is the world axis and its length the radians, so (0,
// 0, 0.1) turns by 0.1 about z. Very short ones are dropped, as dividing by their length is
// unreliable.
void Turn(btRigidBody& body, const btVector3& angle) {
  const btScalar length = angle.length();
  if (length < 1e-9f) return;
  btTransform& pose = body.getWorldTransform();
  pose.setRotation((btQuaternion(angle / length, length) * pose.getRotation()).normalized());
  // The world inertia depends on the orientation, and later joints and passes read it.
  body.updateInertiaTensor();
}

// Moves and turns both bodies, by their masses and inertias, so the anchors meet.
void CloseGap(JointRecord& j) {
  // Changes poses only; velocities stay as the solver left them.
  btRigidBody& a = *j.own->body();
  btRigidBody& b = *j.connected->body();
  const btVector3 ra = a.getWorldTransform().getBasis() * j.frameInOwn.getOrigin();
  const btVector3 rb = b.getWorldTransform().getBasis() * j.frameInConnected.getOrigin();
  btVector3 gap = (b.getWorldTransform().getOrigin() + rb) - (a.getWorldTransform().getOrigin() + ra);
  const btScalar massSum = a.getInvMass() + b.getInvMass();
  const btScalar length = gap.length();
  // Bodies that cannot be moved have an inverse mass of 0; with two of them there is nothing to
  // share the gap between.
  if (massSum <= 0 || length <= GapSlop) return;
  // Shortens the gap by the slop: 0.010 becomes 0.008, so 0.002 stays open.
  gap *= (length - GapSlop) / length;
  const btMatrix3x3 crossA = Cross(ra), crossB = Cross(rb);
  // `k` tells how far a push at the anchors closes the gap: the bodies' shift plus what their
  // turning adds. With no lever arms and inverse masses 1 and 3 it is 4, so a gap of 0.008 needs a
  // push of 0.002, which moves A by 0.002 and B by 0.006.
  btMatrix3x3 k = btMatrix3x3::getIdentity().scaled(btVector3(massSum, massSum, massSum));
  const btMatrix3x3 turnA = crossA * a.getInvInertiaTensorWorld() * crossA;
  const btMatrix3x3 turnB = crossB * b.getInvInertiaTensorWorld() * crossB;
  // The cross matrix on both sides makes these products negative, so subtracting them adds the
  // turning share.
  for (int row = 0; row < 3; ++row) k[row] -= turnA[row] + turnB[row];
  // Inverting a nearly singular matrix would magnify rounding errors, so this pair is left as it
  // is.
  if (std::fabs(k.determinant()) < 1e-12f) return;
  const btVector3 push = k.inverse() * gap;  // moves A towards B
  a.getWorldTransform().getOrigin() += push * a.getInvMass();
  b.getWorldTransform().getOrigin() -= push * b.getInvMass();
  Turn(a, a.getInvInertiaTensorWorld() * ra.cross(push));
  Turn(b, b.getInvInertiaTensorWorld() * rb.cross(-push));
}

void Forget(std::vector<JointRecord*>& list, JointRecord* j) {
  // Blanks the entry instead of erasing it, so that a loop running over the list keeps its place.
  std::replace(list.begin(), list.end(), j, static_cast<JointRecord*>(nullptr));
}

}  // namespace

void SyncJoints(WorldState& w) {
  JointSet& set = w.joints;
  // Changes marked during the loop land in the other vector and wait for the next call, so the one
  // being walked never grows.
  set.syncing.swap(set.queue);
  for (JointRecord* j : set.syncing) {
    if (!j) continue;  // freed meanwhile
    // Flag and bits are cleared before the sync, so a change marked while it runs queues the joint
    // anew.
    j->queued = false;
    const uint8_t changes = j->changes;
    j->changes = 0;
    SyncJoint(w, *j, changes);
  }
  set.syncing.clear();
}

// Joints are corrected one at a time, each from the poses the last one left, so closing one can
// reopen its neighbour; repeated passes shrink what remains. Pairs with both bodies asleep are
// skipped. A held joint always has both bodies, since Unlink takes it out first.
void CloseJointGaps(WorldState& w) {
  for (int pass = 0; pass < GapPasses; ++pass)
    for (JointRecord* j : w.joints.held)
      if (j->own->body()->isActive() || j->connected->body()->isActive()) CloseGap(*j);
}

void BodyEnteredWorld(BodyRecord& body) {
  for (JointRecord* j : body.joints) j->MarkChanged(JointBodiesChanged);
}

void BodyLeftWorld(WorldState& w, BodyRecord& body) {
  for (JointRecord* j : body.joints) {
    // Taken out now, not at the next sync, so Bullet does not step a constraint whose body has
    // left. The link stays, so the body's return is heard.
    TakeOut(w, *j);
    j->MarkChanged(JointBodiesChanged);
  }
}

void BodyFreed(WorldState& w, BodyRecord& body) {
  // Unlink erases from this same list, which would break an ordinary loop over it.
  while (!body.joints.empty()) {
    JointRecord* j = body.joints.back();
    Unlink(w, *j);
    j->MarkChanged(JointBodiesChanged);
  }
}

void BodyCreated(WorldState& w) {
  // All waiting joints try again, whichever body was made; one that still lacks a record puts
  // itself back on the list at its sync.
  for (JointRecord* j : w.joints.waiting) j->MarkChanged(JointBodiesChanged);
  w.joints.waiting.clear();
}

void JointEnabled(WorldState& w, Joint& joint) {
  if (ComponentLink::Registered(joint)) return;
  ComponentLink::Registered(joint) = true;
  JointRecord*& record = ComponentLink::Record(joint);
  if (!record) {
    // Made at the first enable and reused afterwards. Each record has its own allocation, so the
    // pointers in the queues and in the bodies' lists hold when `records` grows.
    auto owned = std::make_unique<JointRecord>(w.joints, joint);
    owned->index = w.joints.records.size();
    record = owned.get();
    w.joints.records.push_back(std::move(owned));
  }
  record->parked = false;
  // A joint whose frame was taken keeps it when it comes back, unless a field changed meanwhile.
  record->MarkChanged(JointSettingsChanged | JointBodiesChanged);
}

void JointDisabled(WorldState& w, Joint& joint) {
  if (!ComponentLink::Registered(joint)) return;
  ComponentLink::Registered(joint) = false;
  JointRecord* record = ComponentLink::Record(joint);
  if (!record) return;
  // A queue entry may remain; SyncJoint finds the joint parked and keeps its changes.
  TakeOut(w, *record);
  record->parked = true;
}

void JointDestroyed(WorldState& w, Joint& joint) {
  JointRecord* record = ComponentLink::Record(joint);
  if (!record) return;
  ComponentLink::Record(joint) = nullptr;
  ComponentLink::Registered(joint) = false;
  // Every list that may point to the record is cleared before pop_back frees it.
  Unlink(w, *record);
  JointSet& set = w.joints;
  std::erase(set.held, record);
  Forget(set.queue, record);
  Forget(set.syncing, record);
  std::erase(set.waiting, record);
  const size_t i = record->index;
  // Fills the hole with the last record: destroying index 1 of 4 moves record 3 to place 1, and
  // its index must follow or its own removal would free the wrong joint.
  std::swap(set.records[i], set.records.back());
  set.records[i]->index = i;
  set.records.pop_back();
}

}  // namespace engine::physics_internal
