/*
 * Turns collider fields and world scale into Bullet shapes. TakeSnapshot copies the fields,
 * BuildShape scales them and replaces degenerate sizes, and BuildRecordShape chooses between an
 * empty, a single and a compound shape for a whole record. The record's snapshots must be up to
 * date and in the same order as its colliders before its shape is built.
 */
#include "engine/physics/shape_builder.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_geometry.hpp"

namespace engine::physics_internal {

namespace {

// A world extent from a field value and a scale; logs and falls back when degenerate.
float SafeExtent(float field, float scale, const Collider& c, const char* what) {
  if (!std::isfinite(field) || field <= 0) {
    Log::Warning("[Physics] " + ObjectName(c) + ": collider " + what + " " + std::to_string(field) +
                 " is not a positive size; using " + std::to_string(MinExtent));
    return MinExtent;
  }
  // A mirrored object has a negative scale but still needs a positive size: 2 at scale -3 gives 6.
  float v = field * std::fabs(scale);
  // Catches what a valid field can still become: zero at scale 0, or infinity on overflow.
  if (!std::isfinite(v) || v < MinExtent) {
    Log::Warning("[Physics] " + ObjectName(c) + ": collider " + what + " is degenerate at scale " +
                 std::to_string(scale) + "; using " + std::to_string(MinExtent));
    return MinExtent;
  }
  return v;
}

int SafeAxis(int direction, const Collider& c) {
  if (direction >= 0 && direction <= 2) return direction;
  Log::Warning("[Physics] " + ObjectName(c) + ": capsule direction " + std::to_string(direction) +
               " is not 0, 1 or 2; using 1");
  return 1;
}

}  // namespace

// The relative pose keeps its default here; a compound child needs it filled in separately.
ColliderSnapshot TakeSnapshot(const Collider& c, Vector3 lossyScale) {
  ColliderSnapshot s;
  s.center = c.center();
  s.lossyScale = lossyScale;
  switch (c.shape()) {
    case Collider::Shape::Box:
      s.dims = static_cast<const BoxCollider&>(c).size();
      break;
    case Collider::Shape::Sphere:
      s.dims = {static_cast<const SphereCollider&>(c).radius(), 0, 0};
      break;
    case Collider::Shape::Capsule: {
      auto& cap = static_cast<const CapsuleCollider&>(c);
      // The direction travels as a float and is cast back in BuildShape; small integers survive
      // this exactly.
      s.dims = {cap.radius(), cap.height(), static_cast<float>(cap.direction())};
      break;
    }
  }
  return s;
}

std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, const ColliderSnapshot& s) {
  Vector3 scale = s.lossyScale;
  if (!scale.IsFinite()) {
    Log::Warning("[Physics] " + ObjectName(c) + ": world scale is not finite; using 1");
    scale = Vector3::one();
  }
  switch (c.shape()) {
    case Collider::Shape::Box: {
      // Bullet boxes take half extents, so a size of 2 at scale 1 becomes 1.
      Vector3 half{SafeExtent(s.dims.x, scale.x, c, "size.x") * 0.5f, SafeExtent(s.dims.y, scale.y, c, "size.y") * 0.5f,
                   SafeExtent(s.dims.z, scale.z, c, "size.z") * 0.5f};
      return std::make_unique<btBoxShape>(ToBullet(half));
    }
    case Collider::Shape::Sphere: {
      Vector3 a = Abs(scale);
      // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, -3, 2)
      // becomes 1.5.
      float r = SafeExtent(s.dims.x, std::max({a.x, a.y, a.z}), c, "radius");
      return std::make_unique<btSphereShape>(r * UnitScale);
    }
    case Collider::Shape::Capsule: {
      int axis = SafeAxis(static_cast<int>(s.dims.z), c);
      float r = SafeExtent(s.dims.x, MaxOtherAxes(scale, axis), c, "radius") * UnitScale;
      float h = SafeExtent(s.dims.y, scale[axis], c, "height") * UnitScale;
      // Bullet's capsule height leaves out the round ends. Before unit scaling, height 2 with
      // radius 0.5 leaves a cylinder of 1, and height 0.5 leaves 0, which is a sphere.
      float cylinder = std::max(h - 2 * r, 0.0f);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
  }
  return nullptr;
}

void BuildRecordShape(WorldRecord& r) {
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> children;
  const bool body = r.kind == WorldRecord::Kind::Body;
  if (r.colliders.empty()) {
    // A body without colliders still needs a shape for its Bullet object; this one touches
    // nothing.
    shape = std::make_unique<btEmptyShape>();
  } else if (!body || (r.colliders.size() == 1 && &r.colliders[0]->transform() == r.poseSource &&
                       r.colliders[0]->center() == Vector3::zero())) {
    // A bare shape holds no offset, so a body may use it only when the collider shares its
    // transform and has a zero centre.
    shape = BuildShape(*r.colliders[0], r.snapshots[0]);
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.colliders.size()));
    for (size_t i = 0; i < r.colliders.size(); ++i) {
      const Collider& c = *r.colliders[i];
      const ColliderSnapshot& s = r.snapshots[i];
      // Bullet does not own compound children, so they are kept here. Child i must be collider i,
      // because ColliderAt maps hits back by that index.
      children.push_back(BuildShape(c, s));
      // The centre is scaled in the collider's own axes, then turned into the body's frame.
      Vector3 offset = s.relativeRotation * Vector3::Scale(c.center(), s.lossyScale);
      compound->addChildShape(ToBullet(s.relativePosition + offset, s.relativeRotation), children.back().get());
    }
    shape = std::move(compound);
  }
  // This frees the old shapes at once, so a Bullet object still using them must get the new shape
  // before it is used again.
  r.shape = std::move(shape);
  r.childShapes = std::move(children);
}

}  // namespace engine::physics_internal
