#pragma once
// Private: which object pairs Bullet's broadphase lets through.

#include <array>
#include <cstdint>

#include "engine/physics/scene_settings.hpp"
#include "engine/physics/world_records.hpp"

namespace engine::physics_internal {

// The layer matrix, then the body rules: no pairs inside one body, and pairs without a dynamic
// body only between a trigger and something carried by a body.
struct PairFilter final : btOverlapFilterCallback {
  std::array<uint32_t, SceneSettings::LayerCount> collides{};

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const WorldRecord* a = RecordOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const WorldRecord* b = RecordOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;  // query objects
    if (!((collides[static_cast<size_t>(a->layer)] >> b->layer) & 1u)) return false;
    if (a->owner && a->owner == b->owner) return false;
    if (!a->detects || !b->detects) return false;
    if (a->dynamic || b->dynamic) return true;
    const bool trigger = a->kind == WorldRecord::Kind::Trigger || b->kind == WorldRecord::Kind::Trigger;
    return trigger && (a->owner || b->owner);
  }
};

}  // namespace engine::physics_internal
