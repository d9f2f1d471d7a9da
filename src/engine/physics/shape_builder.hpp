#pragma once
// Private: Bullet shapes from colliders.

#include <memory>

#include "engine/physics/world_records.hpp"

namespace engine::physics_internal {

// The shape fields of `c` at the world scale `lossyScale`.
ColliderSnapshot TakeSnapshot(const Collider& c, Vector3 lossyScale);
// The collider's shape in internal units, centred on its own centre. Degenerate sizes are
// logged with the object's name and replaced by MinExtent.
std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, const ColliderSnapshot& s);
// The record's shape from its colliders' snapshots: a static or trigger collider's own shape;
// for a body its one collider's shape when that sits at the body's origin, else a compound of
// all of them (empty without colliders). Replaces the record's shapes; the caller hands the new
// one to the Bullet object.
void BuildRecordShape(WorldRecord& r);

}  // namespace engine::physics_internal
