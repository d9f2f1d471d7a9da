#pragma once
// Private: Bullet shapes, world-space overlap tests and outlines of colliders.

#include <memory>

#include "engine/math/color.hpp"
#include "engine/physics/physics_internal.hpp"

namespace engine::physics_internal {

// Smallest extent a shape is given, in world units, when its size or scale is degenerate.
constexpr float MinExtent = 0.001f;

ColliderSnapshot TakeSnapshot(const Collider& c, Vector3 lossyScale);
// The collider's shape in internal units, centred on its own centre. Degenerate sizes are
// logged with the object's name and replaced by MinExtent.
std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, const ColliderSnapshot& s);
// World position of the shape's centre: the object's pose plus the scaled `center`.
Vector3 WorldCenter(const Collider& c);
bool OverlapsSphere(const Collider& c, Vector3 sphereCenter, float sphereRadius);
void DrawOutline(const Collider& c, Color color);

}  // namespace engine::physics_internal
