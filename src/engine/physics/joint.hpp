#pragma once

#include <cstdint>

#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

class Rigidbody;
namespace physics_internal {
struct JointRecord;
struct ComponentLink;
}  // namespace physics_internal

// Holds the Rigidbody on its object to `connectedBody` at one point, the anchor. The joint's
// frame (its anchor and axes) is taken in both bodies when the joint first holds them, so the
// pose they have then is the joint's rest pose, from which its limits are measured. Field changes
// take effect at the next physics step. A joint without a usable connected body (none, destroyed,
// on another scene, or its own body) or without a Rigidbody on its object holds nothing, and
// says so once.
class Joint : public Component {
 public:
  enum class Kind : uint8_t { Hinge, BallSocket, Fixed };

  Kind kind() const { return _kind; }

  Ref<Rigidbody> connectedBody() const { return _connectedBody; }
  void SetConnectedBody(Ref<Rigidbody> body);
  // The joint point in this object's local space.
  Vector3 anchor() const { return _anchor; }
  void SetAnchor(Vector3 anchor);
  // The main axis in this object's local space: the hinge's axis, the ball-and-socket's twist.
  Vector3 axis() const { return _axis; }
  void SetAxis(Vector3 axis);
  // When set, `connectedAnchor` is taken from where the anchor is when the joint first holds.
  bool autoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
  void SetAutoConfigureConnectedAnchor(bool automatic);
  // The joint point in the connected object's local space.
  Vector3 connectedAnchor() const { return _connectedAnchor; }
  void SetConnectedAnchor(Vector3 anchor);
  // Whether the two joined bodies collide with each other.
  bool enableCollision() const { return _enableCollision; }
  void SetEnableCollision(bool enable);

  // World positions of the anchor on this object and on the connected object; they part only by
  // what the solver has not yet corrected.
  Vector3 anchorPosition() const;
  Vector3 connectedAnchorPosition() const;
  // Whether the joint is part of the simulation: both bodies in the world, one of them dynamic.
  bool isHolding() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  explicit Joint(Kind kind) : _kind(kind) {}
  // A field the joint's frame is taken from: the frame is taken again at the next step.
  void FrameChanged();
  // Limits and other settings that keep the joint's frame.
  void SettingChanged();

 private:
  friend struct physics_internal::ComponentLink;

  Kind _kind;
  Ref<Rigidbody> _connectedBody;
  Vector3 _anchor;
  Vector3 _axis = Vector3::right();
  bool _autoConfigureConnectedAnchor = true;
  Vector3 _connectedAnchor;
  bool _enableCollision = false;
  bool _registered = false;
  // Kept while disabled, for when the component comes back.
  physics_internal::JointRecord* _record = nullptr;
};

// Turns about `axis` only, within [minAngle, maxAngle] degrees of its rest pose when `useLimits`
// is set (positive is this body turning about `axis` relative to the connected body).
class HingeJoint final : public Joint {
 public:
  HingeJoint() : Joint(Kind::Hinge) {}
  bool useLimits() const { return _useLimits; }
  void SetUseLimits(bool use);
  float minAngle() const { return _minAngle; }
  void SetMinAngle(float degrees);
  float maxAngle() const { return _maxAngle; }
  void SetMaxAngle(float degrees);

 private:
  bool _useLimits = false;
  float _minAngle = -90;
  float _maxAngle = 90;
};

// Turns freely about its anchor within a cone and a twist: the twist about `axis` within
// ±twistLimit degrees, the swing about `swingAxis` within ±swing1Limit and about the axis
// across both within ±swing2Limit. Each limit is a half span of 0 to 180 degrees.
class BallSocketJoint final : public Joint {
 public:
  BallSocketJoint() : Joint(Kind::BallSocket) {}
  // In this object's local space; made square to `axis` when the joint is built.
  Vector3 swingAxis() const { return _swingAxis; }
  void SetSwingAxis(Vector3 axis);
  float twistLimit() const { return _twistLimit; }
  void SetTwistLimit(float degrees);
  float swing1Limit() const { return _swing1Limit; }
  void SetSwing1Limit(float degrees);
  float swing2Limit() const { return _swing2Limit; }
  void SetSwing2Limit(float degrees);

 private:
  Vector3 _swingAxis = Vector3::up();
  float _twistLimit = 45;
  float _swing1Limit = 45;
  float _swing2Limit = 45;
};

// Keeps the two bodies in the pose they had when it first held them.
class FixedJoint final : public Joint {
 public:
  FixedJoint() : Joint(Kind::Fixed) {}
};

}  // namespace engine
