/*
 * Applies pending changes to a static collider, or hands it to Reattach once it has become a
 * trigger or gained a body above it.
 */
#include "engine/physics/static_collider_sync.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/collider_object.hpp"
#include "engine/physics/membership.hpp"

namespace engine::physics_internal {

void SyncStaticCollider(WorldState& w, ColliderRecord& r, uint8_t changes) {
  if (r.parked) return;  // changed, then disabled before the step
  Collider& c = r.collider();
  if (((changes & MembershipChanged) && c.isTrigger()) || ((changes & HierarchyChanged) && OwnerOf(c))) {
    Reattach(w, c);
    return;
  }
  // Reached only while the collider is still static.
  UpdateColliderObject(w, r, changes, {btCollisionObject::CF_STATIC_OBJECT, ISLAND_SLEEPING, true});
}

}  // namespace engine::physics_internal
