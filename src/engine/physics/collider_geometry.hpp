#pragma once
// Private: colliders in world space, for queries and outlines.

#include "engine/math/color.hpp"
#include "engine/physics/physics_internal.hpp"

namespace engine::physics_internal {

// Smallest extent a shape is given, in world units, when its size or scale is degenerate.
constexpr float MinExtent = 0.001f;

Vector3 Abs(Vector3 v);
// Largest scale across the two axes other than `axis` (a capsule's or cylinder's radius scale).
float MaxOtherAxes(Vector3 scale, int axis);
// World position of the shape's centre: the object's pose plus the scaled `center`.
Vector3 WorldCenter(const Collider& c);
bool OverlapsSphere(const Collider& c, Vector3 sphereCenter, float sphereRadius);
void DrawOutline(const Collider& c, Color color);

}  // namespace engine::physics_internal
