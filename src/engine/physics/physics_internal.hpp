#pragma once
// Private: units and conversions between our types and Bullet's, and shared Bullet settings.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace engine::physics_internal {

// Bullet runs in internal units of 1/UnitScale world units: the game's bits (0.05-0.15) become
// 0.5-1.5, where Bullet's margins, contact thresholds and sleep thresholds are comfortable.
// Positions, sizes, speeds, accelerations and forces are scaled together; masses are not.
constexpr float UnitScale = 10.0f;
constexpr float InverseUnitScale = 1.0f / UnitScale;

inline btVector3 ToBullet(Vector3 v) { return btVector3(v.x * UnitScale, v.y * UnitScale, v.z * UnitScale); }
inline Vector3 FromBullet(const btVector3& v) {
  return {v.x() * InverseUnitScale, v.y() * InverseUnitScale, v.z() * InverseUnitScale};
}
// Directions and angular velocities are not scaled.
inline btVector3 ToBulletUnscaled(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBulletUnscaled(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBullet(Vector3 position, const Quaternion& rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}

// Rolling and spinning friction of bodies with a capsule, in world units (a lever arm).
constexpr float CapsuleRollingFriction = 0.005f;

// Bullet's default sleep thresholds, in internal units per second and radians per second.
constexpr float SleepLinearThreshold = 0.8f;
constexpr float SleepAngularThreshold = 1.0f;

// Stops a dynamic body and puts it to sleep until something wakes it.
inline void PutToSleep(btRigidBody& body) {
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setActivationState(ISLAND_SLEEPING);
}

// Drag in 1/s (unbounded) as Bullet's damping (fraction of speed lost per second, 0-1) for steps of `step` s.
inline float DampingFor(float drag, float step) {
  if (!(drag > 0) || !(step > 0)) return 0;
  return std::clamp(1.0f - std::pow(1.0f + step * drag, -1.0f / step), 0.0f, 1.0f);
}

// Swept collision for bodies that move more than half their smallest extent in one step, so
// small fast bits do not pass through thin ground.
inline void ConfigureContinuousCollision(btRigidBody& body, const btCollisionShape& shape) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 extent = hi - lo;
  float smallest = std::max(0.0f, std::min({extent.x(), extent.y(), extent.z()}));
  body.setCcdMotionThreshold(smallest * 0.5f);
  body.setCcdSweptSphereRadius(smallest * 0.2f);
}

// Equality that also holds for NaN, so a bad value seen again is not reported again.
inline bool SameFloat(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
inline bool SameVector(Vector3 a, Vector3 b) {
  return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z);
}
inline bool SameQuaternion(const Quaternion& a, const Quaternion& b) {
  return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z) && SameFloat(a.w, b.w);
}

std::string ObjectName(const Collider& c);
std::string ObjectName(const Rigidbody& rb);

}  // namespace engine::physics_internal
