/*
 * Keeps a body's settings, velocities and pending forces in the component and passes them to the
 * physics world. Setting changes and forces only update fields and mark the record, which leaves
 * the work to the next step. Velocity, sleep and wake calls reach the Bullet body at once while it
 * is in the world, and otherwise wait in fields for its entry. Enable, disable and destroy are
 * forwarded to the scene's PhysicsWorld, if it has one.
 */
#include "engine/physics/rigidbody.hpp"

#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/world_records.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

using physics_internal::FromBullet;
using physics_internal::FromBulletUnscaled;
using physics_internal::ToBullet;
using physics_internal::ToBulletUnscaled;

namespace {
// The Bullet body while it is in the world.
btRigidBody* LiveBody(physics_internal::BodyRecord* r) { return r && r->inWorld ? r->body() : nullptr; }
}  // namespace

// Without a record there is nothing to mark, and the new value simply waits in its field.
void Rigidbody::Changed(uint8_t what) {
  if (_record) _record->MarkChanged(what);
}

template <class T>
void Rigidbody::SetSetting(T& field, T value) {
  field = value;
  Changed(physics_internal::SettingsChanged);
}

void Rigidbody::SetMass(float mass) { SetSetting(_mass, mass); }
void Rigidbody::SetIsKinematic(bool kinematic) { SetSetting(_isKinematic, kinematic); }
void Rigidbody::SetDetectCollisions(bool detect) { SetSetting(_detectCollisions, detect); }
void Rigidbody::SetUseGravity(bool use) { SetSetting(_useGravity, use); }
void Rigidbody::SetDrag(float drag) { SetSetting(_drag, drag); }
void Rigidbody::SetAngularDrag(float drag) { SetSetting(_angularDrag, drag); }

Vector3 Rigidbody::velocity() const {
  // The simulation changes the live velocity without writing _velocity, so the field may be stale
  // while the body is in the world.
  if (btRigidBody* b = LiveBody(_record)) return FromBullet(b->getLinearVelocity());
  return _velocity;
}

void Rigidbody::SetVelocity(Vector3 v) {
  if (!v.IsFinite()) {
    Log::Warning("[Physics] \"" + gameObject().name + "\": velocity is not finite; ignored");
    return;
  }
  _velocity = v;
  // A velocity given after Sleep() overrides the wait to enter asleep.
  _sleepOnEntry = false;
  btRigidBody* b = LiveBody(_record);
  // A kinematic body keeps the value in the field only; its Bullet velocity is left alone.
  if (!b || _record->kinematic) return;
  b->setLinearVelocity(ToBullet(v));
  // Setting a velocity does not wake a Bullet body, so without this a sleeping one would stay
  // still.
  b->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = LiveBody(_record)) return FromBulletUnscaled(b->getAngularVelocity());
  return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (!w.IsFinite()) {
    Log::Warning("[Physics] \"" + gameObject().name + "\": angular velocity is not finite; ignored");
    return;
  }
  _angularVelocity = w;
  _sleepOnEntry = false;
  btRigidBody* b = LiveBody(_record);
  if (!b || _record->kinematic) return;
  // Radians carry no length, so the unit scale applied to linear velocity must not be applied
  // here.
  b->setAngularVelocity(ToBulletUnscaled(w));
  b->activate(true);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = LiveBody(_record);
  return b && !_record->kinematic && !b->isActive();
}

void Rigidbody::Sleep() {
  btRigidBody* b = LiveBody(_record);
  if (!b) {
    // Remembered until the body enters a world; WakeUp, a new velocity or disabling clears it.
    _sleepOnEntry = true;
    return;
  }
  if (!_record->kinematic) physics_internal::PutToSleep(*b);
}

void Rigidbody::WakeUp() {
  _sleepOnEntry = false;
  if (btRigidBody* b = LiveBody(_record)) b->activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  // One NaN added to a sum would stay there through every later addition, so bad input is refused
  // before it is stored.
  if (!force.IsFinite()) {
    Log::Warning("[Physics] \"" + gameObject().name + "\": force is not finite; ignored");
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      _pendingForce += force;
      break;
    case ForceMode::Acceleration:
      _pendingAcceleration += force;
      break;
    case ForceMode::Impulse:
      _pendingImpulse += force;
      break;
    case ForceMode::VelocityChange:
      _pendingVelocityChange += force;
      break;
  }
  _hasPendingForce = true;
  Changed(physics_internal::ForcesAdded);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = scene().GetSystem<PhysicsWorld>()) world->RigidbodyEnabled(*this);
}

void Rigidbody::OnDisable() {
  if (_registered)
    if (PhysicsWorld* world = scene().GetSystem<PhysicsWorld>()) world->RigidbodyDisabled(*this);
  // Spawned again, the body starts at rest.
  _velocity = _angularVelocity = Vector3::zero();
  _pendingForce = _pendingAcceleration = _pendingImpulse = _pendingVelocityChange = Vector3::zero();
  _hasPendingForce = false;
  _sleepOnEntry = false;
}

void Rigidbody::OnDestroy() {
  // Tests the record rather than _registered, because a disabled body still has a record to
  // release.
  if (!_record) return;
  if (PhysicsWorld* world = scene().GetSystem<PhysicsWorld>()) world->RigidbodyDestroyed(*this);
}

void Rigidbody::OnLayerChanged() { Changed(physics_internal::LayerChanged); }

}  // namespace engine
