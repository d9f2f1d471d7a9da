#pragma once

#include <cstdint>

#include "engine/math/vector.hpp"
#include "engine/physics/force_mode.hpp"
#include "engine/scene/component.hpp"

namespace engine {

namespace physics_internal {
struct BodyRecord;
struct ComponentLink;
}  // namespace physics_internal

// Makes its object (with the colliders on it and its children) a moving body. A dynamic body
// drives its transform; a kinematic body follows its transform. Field changes take effect at
// the next physics step; switching kinematic <-> dynamic keeps the pose and wakes the body.
class Rigidbody final : public Component {
 public:
  float mass() const { return _mass; }
  void SetMass(float mass);
  bool isKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool kinematic);
  bool detectCollisions() const { return _detectCollisions; }
  void SetDetectCollisions(bool detect);
  bool useGravity() const { return _useGravity; }
  void SetUseGravity(bool use);
  // Linear damping, 1/s.
  float drag() const { return _drag; }
  void SetDrag(float drag);
  // Angular damping, 1/s.
  float angularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);

  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(Vector3 w);

  // In a world and asleep.
  bool IsSleeping() const;
  // The body rests where it is, gravity aside, until something wakes it: a contact with an awake
  // body, a force, a velocity, a move or a change of its settings. Called while the body is not in
  // a world (just enabled or spawned), it enters asleep; disabling it first cancels that.
  void Sleep();
  // Also cancels a Sleep() waiting for the body to enter a world.
  void WakeUp();

  // Applied at the next physics step; ignored by kinematic bodies.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnLayerChanged() override;

 private:
  friend struct physics_internal::ComponentLink;
  void Changed(uint8_t what);
  template <class T>
  void SetSetting(T& field, T value);

  float _mass = 1.0f;
  bool _isKinematic = false;
  bool _detectCollisions = true;
  bool _useGravity = true;
  float _drag = 0.0f;
  float _angularDrag = 0.05f;
  // Velocity kept while the body is not in a world, handed to it when it enters.
  Vector3 _velocity;
  Vector3 _angularVelocity;
  // Sums of AddForce since the last step, by kind.
  Vector3 _pendingForce;
  Vector3 _pendingAcceleration;
  Vector3 _pendingImpulse;
  Vector3 _pendingVelocityChange;
  bool _hasPendingForce = false;
  // Sleep() called while out of the world: taken when the body enters.
  bool _sleepOnEntry = false;
  bool _registered = false;
  // Kept while disabled, with its Bullet body, for when the component comes back.
  physics_internal::BodyRecord* _record = nullptr;
};

}  // namespace engine
