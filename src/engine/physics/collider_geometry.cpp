/*
 * Works out colliders in world space straight from their fields and transform, without touching
 * Bullet's shapes. The overlap test and the outline share the same helpers for scaled sizes, so
 * what is drawn matches what a query hits. Degenerate sizes are replaced by `MinExtent` rather
 * than rejected.
 */
#include "engine/physics/collider_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/debug_lines.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine::physics_internal {

namespace {

struct CapsuleDims {
  float radius, height;  // world; height includes the caps
  int axis;
};

// Quiet variant used by queries and outlines; BuildShape has already logged.
float QuietExtent(float field, float scale) {
  float v = field * std::fabs(scale);
  // Mirrored scale counts as positive: field 0.5 at scale -2 gives 1. A zero, negative or
  // non-finite size, or a result below the minimum, gives 0.001, so callers get a finite positive
  // extent.
  return std::isfinite(v) && field > 0 && v >= MinExtent ? v : MinExtent;
}

float SphereRadius(const SphereCollider& s, Vector3 scale) {
  Vector3 a = Abs(scale);
  // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1, 3,
  // 2) becomes 1.5.
  return QuietExtent(s.radius(), std::max({a.x, a.y, a.z}));
}

CapsuleDims CapsuleOf(const CapsuleCollider& cap, Vector3 scale) {
  // A direction outside 0 to 2 falls back to y, which also keeps `scale[axis]` in range.
  int axis = cap.direction() >= 0 && cap.direction() <= 2 ? cap.direction() : 1;
  float r = QuietExtent(cap.radius(), MaxOtherAxes(scale, axis));
  float h = QuietExtent(cap.height(), scale[axis]);
  // The caps alone need two radii of height. Radius 0.5 with height 0.6 becomes height 1, a plain
  // sphere, and the straight part never gets a negative length.
  return {r, std::max(h, 2 * r), axis};
}

Vector3 BoxHalf(const BoxCollider& b, Vector3 scale) {
  return {QuietExtent(b.size().x, scale.x) * 0.5f, QuietExtent(b.size().y, scale.y) * 0.5f,
          QuietExtent(b.size().z, scale.z) * 0.5f};
}

Vector3 Axis(int axis) { return axis == 0 ? Vector3::right() : axis == 1 ? Vector3::up() : Vector3::forward(); }

float PointSegmentDistanceSqr(Vector3 p, Vector3 a, Vector3 b) {
  Vector3 ab = b - a;
  float len2 = ab.sqrMagnitude();
  // Clamping keeps the nearest point between the ends. A segment of zero length, as in a capsule
  // that is all caps, uses `a` and avoids dividing by zero.
  float t = len2 > 0 ? std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (p - (a + ab * t)).sqrMagnitude();
}

// `u` and `v` must be perpendicular unit vectors, or the ring comes out as an ellipse.
void Circle(Vector3 c, Vector3 u, Vector3 v, float r, Color color) {
  constexpr int Segments = 16;
  Vector3 prev = c + u * r;
  for (int i = 1; i <= Segments; ++i) {
    float a = 2.0f * Mathf::PI * static_cast<float>(i) / Segments;
    Vector3 next = c + (u * std::cos(a) + v * std::sin(a)) * r;
    DebugLines::Add(prev, next, color);
    prev = next;
  }
}

}  // namespace

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

float MaxOtherAxes(Vector3 scale, int axis) {
  Vector3 a = Abs(scale);
  return axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
}

Vector3 WorldCenter(const Collider& c) {
  const Transform& t = c.transform();
  // The offset is scaled first and rotated second, as the scale runs along the object's own axes.
  return t.position() + t.rotation() * Vector3::Scale(c.center(), t.lossyScale());
}

bool OverlapsSphere(const Collider& c, Vector3 p, float radius) {
  const Transform& t = c.transform();
  Vector3 scale = t.lossyScale();
  Vector3 centre = WorldCenter(c);
  switch (c.shape()) {
    case Collider::Shape::Sphere: {
      float r = SphereRadius(static_cast<const SphereCollider&>(c), scale) + radius;
      return (p - centre).sqrMagnitude() <= r * r;
    }
    case Collider::Shape::Box: {
      Vector3 half = BoxHalf(static_cast<const BoxCollider&>(c), scale);
      // Turned into the box's own frame, the test needs only a clamp per axis. A point inside
      // clamps to itself, so its distance is zero and it overlaps at any radius.
      Vector3 local = Quaternion::Inverse(t.rotation()) * (p - centre);
      Vector3 closest{std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
                      std::clamp(local.z, -half.z, half.z)};
      return (local - closest).sqrMagnitude() <= radius * radius;
    }
    case Collider::Shape::Capsule: {
      CapsuleDims d = CapsuleOf(static_cast<const CapsuleCollider&>(c), scale);
      // Half the straight part: height 2 and radius 0.5 put the cap centres 0.5 either side of the
      // centre. The test then treats the capsule as a segment thickened by both radii.
      Vector3 axis = t.rotation() * Axis(d.axis) * (d.height * 0.5f - d.radius);
      float r = d.radius + radius;
      return PointSegmentDistanceSqr(p, centre - axis, centre + axis) <= r * r;
    }
  }
  return false;
}

void DrawOutline(const Collider& c, Color color) {
  const Transform& t = c.transform();
  Vector3 scale = t.lossyScale();
  Vector3 centre = WorldCenter(c);
  Quaternion q = t.rotation();
  Vector3 ax = q * Vector3::right(), ay = q * Vector3::up(), az = q * Vector3::forward();
  switch (c.shape()) {
    case Collider::Shape::Sphere: {
      float r = SphereRadius(static_cast<const SphereCollider&>(c), scale);
      Circle(centre, ax, ay, r, color);
      Circle(centre, ay, az, r, color);
      Circle(centre, az, ax, r, color);
      break;
    }
    case Collider::Shape::Box: {
      Vector3 h = BoxHalf(static_cast<const BoxCollider&>(c), scale);
      auto corner = [&](int i) {
        // Bits 0, 1 and 2 of `i` pick the positive side on x, y and z, so corner 5 is (+x, -y,
        // +z).
        return centre + ax * (i & 1 ? h.x : -h.x) + ay * (i & 2 ? h.y : -h.y) + az * (i & 4 ? h.z : -h.z);
      };
      // Joins a corner only to those with one more bit set, so the 12 edges are drawn once each.
      for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
          if (!(i & bit)) DebugLines::Add(corner(i), corner(i | bit), color);
      break;
    }
    case Collider::Shape::Capsule: {
      CapsuleDims d = CapsuleOf(static_cast<const CapsuleCollider&>(c), scale);
      Vector3 axes[3] = {ax, ay, az};
      // The other two axes follow in cyclic order: for axis 1 (y), `u` is z and `v` is x.
      Vector3 a = axes[d.axis], u = axes[(d.axis + 1) % 3], v = axes[(d.axis + 2) % 3];
      float half = d.height * 0.5f - d.radius;
      Vector3 top = centre + a * half, bottom = centre - a * half;
      Circle(top, u, v, d.radius, color);
      Circle(bottom, u, v, d.radius, color);
      // Full rings stand in for the cap profiles, so their inner halves show inside the capsule.
      Circle(top, u, a, d.radius, color);
      Circle(bottom, u, a, d.radius, color);
      for (Vector3 side : {u, -u, v, -v}) DebugLines::Add(top + side * d.radius, bottom + side * d.radius, color);
      break;
    }
  }
}

}  // namespace engine::physics_internal
