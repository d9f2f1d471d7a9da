/*
 * Measures how deeply two solid shapes overlap, in world units: positive when they overlap, zero
 * when they touch and negative when they are apart. SolidShapesOf turns a bit's colliders into
 * world-space boxes and spheres, and Penetration picks the calculation for a pair of them.
 */
#include "bit_overlap.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/physics/collider.hpp"

namespace content_test {

namespace {

using engine::Vector3;

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The rotated axes keep unit length and come in x, y, z order, matching the index into
// halfExtents.
std::array<Vector3, 3> Axes(const SolidShape& box) {
  return {box.rotation * Vector3::right(), box.rotation * Vector3::up(), box.rotation * Vector3::forward()};
}

// Half the length of the box's shadow on the unit direction `axis`.
float ProjectedHalfLength(const SolidShape& box, const std::array<Vector3, 3>& axes, Vector3 axis) {
  // A cube with half extents 0.5, turned 45 degrees about z and projected on world x, gives 0.5 *
  // 0.707 twice, about 0.707.
  float sum = 0;
  for (int i = 0; i < 3; ++i) sum += box.halfExtents[i] * std::fabs(Vector3::Dot(axes[static_cast<size_t>(i)], axis));
  return sum;
}

// Separating-axis test: the smallest overlap of the two shadows over the faces of both boxes and
// the cross products of their edges.
float BoxBox(const SolidShape& a, const SolidShape& b) {
  const auto axesA = Axes(a), axesB = Axes(b);
  std::vector<Vector3> candidates(axesA.begin(), axesA.end());
  candidates.insert(candidates.end(), axesB.begin(), axesB.end());
  // Parallel edges give a cross product near zero. It is skipped because it can't be normalised,
  // and the face directions already cover that case.
  for (const Vector3& u : axesA)
    for (const Vector3& v : axesB)
      if (Vector3 n = Vector3::Cross(u, v); n.magnitude() > 1e-5f) candidates.push_back(n / n.magnitude());
  const Vector3 between = b.centre - a.centre;
  float least = std::numeric_limits<float>::max();
  // Axes must have unit length for the overlaps to be comparable. Two upright cubes with half
  // extents 0.5 and centres 0.8 apart on x overlap by 0.2 on x and 1.0 on y and z, so the result
  // is 0.2. One negative overlap is enough to prove them apart, though its size can be less than
  // the true distance.
  for (const Vector3& axis : candidates)
    least = std::min(least, ProjectedHalfLength(a, axesA, axis) + ProjectedHalfLength(b, axesB, axis) -
                                std::fabs(Vector3::Dot(between, axis)));
  return least;
}

float BoxSphere(const SolidShape& box, const SolidShape& sphere) {
  const auto axes = Axes(box);
  const Vector3 offset = sphere.centre - box.centre;
  Vector3 local{Vector3::Dot(offset, axes[0]), Vector3::Dot(offset, axes[1]), Vector3::Dot(offset, axes[2])};
  const Vector3 outside = Abs(local) - box.halfExtents;
  // With the centre inside, the largest of the negative values belongs to the nearest face. Values
  // of -0.3, -1 and -1 with radius 0.2 give 0.5.
  if (outside.x <= 0 && outside.y <= 0 && outside.z <= 0)
    return sphere.radius - std::max({outside.x, outside.y, outside.z});  // the centre is inside the box
  // Axes on which the centre lies within the box add no distance. Values of 0.3, 0.4 and -1 give a
  // gap of 0.5, so radius 0.6 overlaps by 0.1.
  const Vector3 gap{std::max(outside.x, 0.0f), std::max(outside.y, 0.0f), std::max(outside.z, 0.0f)};
  return sphere.radius - gap.magnitude();
}

}  // namespace

float Penetration(const SolidShape& a, const SolidShape& b) {
  using Kind = SolidShape::Kind;
  if (a.kind == Kind::Sphere && b.kind == Kind::Sphere)
    return a.radius + b.radius - Vector3::Distance(a.centre, b.centre);
  if (a.kind == Kind::Box && b.kind == Kind::Box) return BoxBox(a, b);
  // BoxSphere needs the box first, so a sphere and box pair is swapped; the result doesn't depend
  // on the order.
  return a.kind == Kind::Box ? BoxSphere(a, b) : BoxSphere(b, a);
}

// A solid collider that is neither box nor sphere is left out of the result and its object's name
// is put in unsupported, a later one replacing an earlier. The string is not cleared here, so the
// caller must pass it in empty to tell the cases apart.
std::vector<SolidShape> SolidShapesOf(const engine::SceneObject& bit, std::string& unsupported) {
  std::vector<engine::Collider*> colliders;
  bit.GetComponentsInChildren(colliders, false);
  std::vector<SolidShape> shapes;
  for (const engine::Collider* c : colliders) {
    if (c->isTrigger()) continue;
    const engine::Transform& t = c->transform();
    // Mirrored objects have negative scale, which would otherwise give negative extents.
    const Vector3 scale = Abs(t.lossyScale());
    SolidShape s;
    s.centre = t.TransformPoint(c->center());
    s.rotation = t.rotation();
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(c)) {
      s.kind = SolidShape::Kind::Box;
      s.halfExtents = Vector3::Scale(box->size(), scale) / 2;
    } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(c)) {
      s.kind = SolidShape::Kind::Sphere;
      // A sphere collider stays round under uneven scale, so the largest axis sets its radius: 0.5
      // with scale 1, 2, 1 gives 1.
      s.radius = sphere->radius() * std::max({scale.x, scale.y, scale.z});
    } else {
      unsupported = c->gameObject().name;
      continue;
    }
    shapes.push_back(s);
  }
  return shapes;
}

}  // namespace content_test
