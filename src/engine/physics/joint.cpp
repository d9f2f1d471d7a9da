/*
 * Stores joint settings on the component and tells the physics world's record of the joint which
 * kind of change was made. The setters touch no Bullet object: they set a flag and queue the
 * record, and the next joint sync applies it. Anchors, axes and the connected body flag the frame,
 * which is then taken again from the current poses, while limits and collision leave it as it was.
 */
#include "engine/physics/joint.hpp"

#include "engine/physics/joint_record.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {

namespace {
PhysicsWorld* WorldOf(Component& c) { return c.scene().GetSystem<PhysicsWorld>(); }
}  // namespace

// No record exists before the first enable; a field set earlier is read when the record is first
// synced.
void Joint::FrameChanged() {
  if (_record) _record->MarkChanged(physics_internal::JointFrameChanged);
}

void Joint::SettingChanged() {
  if (_record) _record->MarkChanged(physics_internal::JointSettingsChanged);
}

void Joint::SetConnectedBody(Ref<Rigidbody> body) {
  _connectedBody = body;
  FrameChanged();
}

void Joint::SetAnchor(Vector3 anchor) {
  _anchor = anchor;
  FrameChanged();
}

void Joint::SetAxis(Vector3 axis) {
  _axis = axis;
  FrameChanged();
}

void Joint::SetAutoConfigureConnectedAnchor(bool automatic) {
  _autoConfigureConnectedAnchor = automatic;
  FrameChanged();
}

// With auto-configuration on, the value set here is overwritten when the frame is next taken.
void Joint::SetConnectedAnchor(Vector3 anchor) {
  _connectedAnchor = anchor;
  FrameChanged();
}

void Joint::SetEnableCollision(bool enable) {
  _enableCollision = enable;
  SettingChanged();
}

Vector3 Joint::anchorPosition() const { return transform().TransformPoint(_anchor); }

Vector3 Joint::connectedAnchorPosition() const {
  const Rigidbody* other = _connectedBody.get();
  return other ? other->transform().TransformPoint(_connectedAnchor) : anchorPosition();
}

// A disabled joint keeps its record, so having one does not mean that it holds.
bool Joint::isHolding() const { return _registered && _record && _record->inWorld; }

void Joint::OnEnable() {
  if (PhysicsWorld* world = WorldOf(*this)) world->JointEnabled(*this);
}

void Joint::OnDisable() {
  if (!_registered) return;
  if (PhysicsWorld* world = WorldOf(*this)) world->JointDisabled(*this);
}

// Tests the record, not `_registered`: a disabled joint is unregistered yet still linked to its
// bodies.
void Joint::OnDestroy() {
  if (!_record) return;
  if (PhysicsWorld* world = WorldOf(*this)) world->JointDestroyed(*this);
}

void HingeJoint::SetUseLimits(bool use) {
  _useLimits = use;
  SettingChanged();
}

void HingeJoint::SetMinAngle(float degrees) {
  _minAngle = degrees;
  SettingChanged();
}

void HingeJoint::SetMaxAngle(float degrees) {
  _maxAngle = degrees;
  SettingChanged();
}

void BallSocketJoint::SetSwingAxis(Vector3 axis) {
  _swingAxis = axis;
  FrameChanged();
}

void BallSocketJoint::SetTwistLimit(float degrees) {
  _twistLimit = degrees;
  SettingChanged();
}

void BallSocketJoint::SetSwing1Limit(float degrees) {
  _swing1Limit = degrees;
  SettingChanged();
}

void BallSocketJoint::SetSwing2Limit(float degrees) {
  _swing2Limit = degrees;
  SettingChanged();
}

}  // namespace engine
