#include "engine/physics/static_collider_sync.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/collider_object.hpp"
#include "engine/physics/membership.hpp"

namespace engine::physics_internal {

namespace {

// The bodies resting on a moved or reshaped static collider must see it again.
void WakeTouching(WorldState& w, ColliderRecord& r) {
  btBroadphaseProxy* own = r.object->getBroadphaseHandle();
  if (!own) return;
  btBroadphasePairArray& pairs = w.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    btBroadphaseProxy* other = pairs[i].m_pProxy0 == own   ? pairs[i].m_pProxy1
                               : pairs[i].m_pProxy1 == own ? pairs[i].m_pProxy0
                                                           : nullptr;
    if (other) static_cast<btCollisionObject*>(other->m_clientObject)->activate(true);
  }
}

}  // namespace

void SyncStaticCollider(WorldState& w, ColliderRecord& r, uint8_t changes) {
  Collider& c = r.collider();
  if (((changes & MembershipChanged) && c.isTrigger()) || ((changes & HierarchyChanged) && OwnerOf(c))) {
    Reattach(w, c);
    return;
  }
  ColliderObjectUpdate update =
      UpdateColliderObject(w, r, changes, btCollisionObject::CF_STATIC_OBJECT, ISLAND_SLEEPING);
  if (update.moved || update.entered) WakeTouching(w, r);
}

}  // namespace engine::physics_internal
