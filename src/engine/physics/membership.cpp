/*
 * Keeps each collider tied to one record at a time: the record of the body above it, or a static
 * or trigger record of its own. Enabling a collider without a record, or Reattach, only puts it on
 * `pendingColliders`; AttachPending later works out its owner and gives it a record. Disabling
 * leaves the record in place, parked or marked as changed, while destruction removes it through
 * Detach or ReleaseBody. ComponentLink carries the shared state on the component itself: its
 * record, its registered flag and, for colliders, an id.
 */
#include "engine/physics/membership.hpp"

#include <algorithm>

#include "engine/physics/component_link.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

using physics_internal::BodyRecord;
using physics_internal::ColliderRecord;
using physics_internal::ComponentLink;
using physics_internal::WorldRecord;

namespace physics_internal {

namespace {

void AddToBody(BodyRecord& body, Collider& c) {
  body.AddCollider(c);
  ComponentLink::Record(c) = &body;
  body.MarkChanged(ShapeChanged | MembershipChanged);
}

// Leaves the collider's own link alone; Detach has already cleared it. A collider that is not in
// the list changes nothing, so the body is not marked for a needless rebuild.
void RemoveFromBody(BodyRecord& body, Collider& c) {
  auto it = std::find(body.colliders.begin(), body.colliders.end(), &c);
  if (it == body.colliders.end()) return;
  body.RemoveColliderAt(static_cast<size_t>(it - body.colliders.begin()));
  body.MarkChanged(ShapeChanged | MembershipChanged);
}

void Attach(WorldState& w, Collider& c) {
  // The record test also makes duplicates harmless: a collider waiting twice gets its record the
  // first time and is skipped the second.
  if (ComponentLink::Record(c) || !ComponentLink::Registered(c) || !c.isActiveAndEnabled()) return;
  Rigidbody* owner = OwnerOf(c);
  BodyRecord* ownerRecord = owner ? ComponentLink::Record(*owner) : nullptr;
  if (!c.isTrigger() && ownerRecord) {
    AddToBody(*ownerRecord, c);
    return;
  }
  // A trigger gets its own record even below a body, so it stays out of the body's `colliders`.
  // The two are tied by `owner` on one side and the body's `triggers` list on the other, and both
  // must be kept in step.
  ColliderRecord& r = w.NewColliderRecord(c.isTrigger() ? WorldRecord::Kind::Trigger : WorldRecord::Kind::Static, c);
  if (c.isTrigger() && ownerRecord) {
    r.owner = owner;
    ownerRecord->triggers.push_back(&r);
  }
  ComponentLink::Record(c) = &r;
  r.MarkChanged(WorldRecord::Everything);
}

}  // namespace

Rigidbody* OwnerOf(const Collider& c) {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
    if (!rb) continue;
    if (ComponentLink::Registered(*rb)) return rb;
    // Only a body that already has a record needs the note; one enabled for the first time
    // searches its children anyway.
    if (BodyRecord* parked = ComponentLink::Record(*rb)) parked->claimsOnEnable = true;
  }
  return nullptr;
}

void AttachPending(WorldState& w) {
  for (size_t i = 0; i < w.pendingColliders.size(); ++i) Attach(w, *w.pendingColliders[i]);
  w.pendingColliders.clear();
}

void Detach(WorldState& w, Collider& c) {
  WorldRecord* r = ComponentLink::Record(c);
  // The link is cleared before anything is freed, so a second Detach of the same collider finds no
  // record and returns.
  ComponentLink::Record(c) = nullptr;
  if (!r) return;
  if (r->kind == WorldRecord::Kind::Body) {
    RemoveFromBody(static_cast<BodyRecord&>(*r), c);
    return;
  }
  // The carrier must forget the trigger record before Delete, or its `triggers` would keep a
  // dangling pointer.
  if (r->owner)
    if (BodyRecord* carrier = ComponentLink::Record(*r->owner)) std::erase(carrier->triggers, r);
  w.Delete(*r);
}

void Reattach(WorldState& w, Collider& c) {
  Detach(w, c);
  if (ComponentLink::Registered(c)) w.pendingColliders.push_back(&c);
}

void ReleaseBody(WorldState& w, BodyRecord& r) {
  for (Collider* c : r.colliders) {
    // Attach skips colliders that still have a record, so the link must be empty before the wait.
    // Disabled colliders also lose theirs and will queue when they are enabled.
    ComponentLink::Record(*c) = nullptr;
    if (ComponentLink::Registered(*c)) w.pendingColliders.push_back(c);
  }
  while (!r.colliders.empty()) r.RemoveColliderAt(r.colliders.size() - 1);
  // Triggers that stay enabled look for a new carrier; a disabled one looks when it comes back.
  while (!r.triggers.empty()) {
    ColliderRecord* t = r.triggers.back();
    if (ComponentLink::Registered(t->collider())) {
      // Detach finds this body through the trigger's owner and erases the entry from `r.triggers`,
      // which is what lets the loop move on. The Rigidbody's link must therefore stay set until
      // the loop has ended.
      Reattach(w, t->collider());
    } else {
      t->owner = nullptr;
      r.triggers.pop_back();
    }
  }
  ComponentLink::Record(*r.rigidbody) = nullptr;
  w.Delete(r);
}

void ReleaseEnabledParts(WorldState& w, BodyRecord& r) {
  // Each Reattach takes an entry out of the list being walked, hence the descending index and the
  // second bounds test. With three enabled colliders it visits 2, 1 and 0. Disabled parts stay
  // with the parked body.
  for (size_t i = r.colliders.size(); i-- > 0;)
    if (i < r.colliders.size() && ComponentLink::Registered(*r.colliders[i])) Reattach(w, *r.colliders[i]);
  for (size_t i = r.triggers.size(); i-- > 0;)
    if (i < r.triggers.size() && ComponentLink::Registered(r.triggers[i]->collider()))
      Reattach(w, r.triggers[i]->collider());
}

void Adopt(WorldState& w, Scene& scene, PhysicsWorld& world) {
  w.adopted = true;
  for (Rigidbody* rb : scene.FindObjectsOfType<Rigidbody>())
    if (!ComponentLink::Registered(*rb) && rb->isActiveAndEnabled()) world.RigidbodyEnabled(*rb);
  for (Collider* c : scene.FindObjectsOfType<Collider>())
    if (!ComponentLink::Registered(*c) && c->isActiveAndEnabled()) world.ColliderEnabled(*c);
  for (Joint* j : scene.FindObjectsOfType<Joint>())
    if (!ComponentLink::Registered(*j) && j->isActiveAndEnabled()) world.JointEnabled(*j);
}

}  // namespace physics_internal

void PhysicsWorld::ColliderEnabled(Collider& c) {
  if (ComponentLink::Registered(c)) return;
  ComponentLink::Registered(c) = true;
  // Every enabling gives a new id, so contacts noted under an earlier one are not mistaken for
  // this collider's.
  ComponentLink::Id(c) = _state->nextColliderId++;
  WorldRecord* r = ComponentLink::Record(c);
  if (!r) {
    _state->pendingColliders.push_back(&c);
  } else if (r->kind == WorldRecord::Kind::Body) {
    // Back in its body: kept if the body is enabled by its next step.
    r->MarkChanged(physics_internal::MembershipChanged);
  } else {
    _state->Unpark(*r);
  }
}

void PhysicsWorld::ColliderDisabled(Collider& c) {
  if (!ComponentLink::Registered(c)) return;
  physics_internal::WorldState& w = *_state;
  std::erase(w.pendingColliders, &c);
  // Contacts are looked up by id, so this has to run before the id is set to zero below.
  w.contacts.Forget(ComponentLink::Id(c));
  ComponentLink::Registered(c) = false;
  ComponentLink::Id(c) = 0;
  WorldRecord* r = ComponentLink::Record(c);
  if (!r) return;
  if (c.IsDestroyed()) {
    physics_internal::Detach(w, c);
  } else if (r->kind == WorldRecord::Kind::Body) {
    // A live body drops it at its next step; a body disabled by then keeps it.
    r->MarkChanged(physics_internal::MembershipChanged);
  } else {
    w.Park(*r);
  }
}

void PhysicsWorld::ColliderDestroyed(Collider& c) { physics_internal::Detach(*_state, c); }

void PhysicsWorld::RigidbodyEnabled(Rigidbody& rb) {
  if (ComponentLink::Registered(rb)) return;
  physics_internal::WorldState& w = *_state;
  // Set before the search below, because OwnerOf passes over unregistered bodies and would not
  // return this one.
  ComponentLink::Registered(rb) = true;
  BodyRecord* r = ComponentLink::Record(rb);
  if (r) {
    w.Unpark(*r);
    // A returning body still has its parts. It searches its children only if OwnerOf passed it
    // while it was disabled, meaning a collider below may have gone elsewhere.
    if (!r->claimsOnEnable) return;
  } else {
    r = &w.NewBody(rb);
    ComponentLink::Record(rb) = r;
    r->MarkChanged(WorldRecord::Everything);
  }
  r->claimsOnEnable = false;
  // Colliders below that belonged to a body further up, or were static, now belong here.
  w.scratchColliders.clear();
  // Reuses one list held by the world instead of making a new one for each body.
  rb.gameObject().GetComponentsInChildren(w.scratchColliders);
  for (Collider* c : w.scratchColliders) {
    WorldRecord* record = ComponentLink::Record(*c);
    // Colliders still waiting for a record are left out: Attach will find their owner with this
    // body already registered.
    if (!ComponentLink::Registered(*c) || !record) continue;
    // A static collider below has no owner while OwnerOf now returns this body, so it moves. One
    // under a nearer enabled body gets the same answer as before and stays.
    if (physics_internal::OwnerOf(*c) != record->owner) physics_internal::Reattach(w, *c);
  }
}

void PhysicsWorld::RigidbodyDisabled(Rigidbody& rb) {
  if (!ComponentLink::Registered(rb)) return;
  ComponentLink::Registered(rb) = false;
  BodyRecord* r = ComponentLink::Record(rb);
  if (!r) return;
  if (rb.IsDestroyed()) {
    physics_internal::ReleaseBody(*_state, *r);
    return;
  }
  _state->Park(*r);
  // At its next step the parts that stay enabled look for new records.
  r->MarkChanged(physics_internal::MembershipChanged);
}

void PhysicsWorld::RigidbodyDestroyed(Rigidbody& rb) {
  // If RigidbodyDisabled already released a destroyed body, the link is null and nothing is
  // released twice.
  if (BodyRecord* r = ComponentLink::Record(rb)) physics_internal::ReleaseBody(*_state, *r);
}

}  // namespace engine
