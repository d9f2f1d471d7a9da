#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"

namespace content_test {

// A solid collider in world space: a box (centre, rotation, half extents) or a sphere (centre, radius).
struct SolidShape {
  enum class Kind { Box, Sphere };
  Kind kind = Kind::Box;
  engine::Vector3 centre;
  engine::Quaternion rotation = engine::Quaternion::identity();
  engine::Vector3 halfExtents;  // boxes
  float radius = 0;             // spheres
};

// How deep two shapes interpenetrate: positive when they overlap (by at least that much along
// the best separating direction), zero when they touch, negative when apart.
float Penetration(const SolidShape& a, const SolidShape& b);

// The non-trigger colliders of `bit` and its children in world space, as the physics world sizes
// them (boxes by size × |scale|, spheres by radius × the largest |scale|). A collider that is
// neither a box nor a sphere is named in `unsupported`.
std::vector<SolidShape> SolidShapesOf(const engine::SceneObject& bit, std::string& unsupported);

}  // namespace content_test
