#include "engine/physics/trigger_sync.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/collider_object.hpp"
#include "engine/physics/membership.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine::physics_internal {

void SyncTrigger(WorldState& w, ColliderRecord& r, uint8_t changes) {
  if (r.parked) return;  // changed, then disabled before the step
  Collider& c = r.collider();
  if (((changes & MembershipChanged) && !c.isTrigger()) || ((changes & HierarchyChanged) && OwnerOf(c) != r.owner)) {
    Reattach(w, c);
    return;
  }
  const bool detects = r.owner ? r.owner->detectCollisions() : true;
  const bool refilter = detects != r.detects && r.inWorld;
  r.detects = detects;
  // Moved only by its transform, so it never pushes anything and never sleeps.
  constexpr int Flags = btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT;
  UpdateColliderObject(w, r, changes, {Flags, DISABLE_DEACTIVATION, false});
  if (refilter) w.Refilter(r);
}

}  // namespace engine::physics_internal
