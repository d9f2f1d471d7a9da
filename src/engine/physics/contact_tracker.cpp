/*
 * Turns Bullet's contact manifolds into enter and exit callbacks on components. A row of known
 * pairs is kept beside each manifold; Collect compares it with what the manifold holds now and
 * passes the differences to Count, which tracks how many manifolds hold a pair and lists the pairs
 * whose number changed. Dispatch walks that list, compares touching now with what was last told,
 * and sends events. Collect has to run before Dispatch for a step's contacts to be told then, and
 * Forget before the Dispatch that should drop a collider's pairs.
 */
#include "engine/physics/contact_tracker.hpp"

#include <algorithm>
#include <optional>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine::physics_internal {

namespace {
// Pairs and manifolds of a few thousand resting bits fit without growing during play, and so do
// the changes of one step in which a whole stack wakes and falls.
constexpr size_t InitialManifoldCapacity = 4096;
constexpr size_t InitialPairCapacity = 8192;
constexpr size_t InitialEventCapacity = InitialManifoldCapacity;
}  // namespace

ContactTracker::ContactTracker() : _touching(InitialPairCapacity) {
  _manifolds.reserve(InitialManifoldCapacity);
  _quiet.reserve(InitialManifoldCapacity);
  _changed.reserve(InitialEventCapacity);
  _events.reserve(InitialEventCapacity);
  _forgotten.reserve(InitialEventCapacity);
  _dropping.reserve(InitialEventCapacity);
}

bool ContactTracker::ManifoldPairs::Has(const ColliderPair& p) const {
  for (uint8_t i = 0; i < count; ++i)
    if (pairs[i].SameAs(p)) return true;
  return false;
}

// Order counts here: the same pairs in another order compare unequal, and Refresh then counts no
// change and just stores the new order.
bool ContactTracker::ManifoldPairs::SameAs(const ManifoldPairs& o) const {
  if (count != o.count) return false;
  for (uint8_t i = 0; i < count; ++i)
    if (!pairs[i].SameAs(o.pairs[i])) return false;
  return true;
}

void ContactTracker::ManifoldAdded(int index) {
  // Bullet appends; a new manifold is looked at in the step that made it.
  if (static_cast<size_t>(index) != _manifolds.size()) return;
  _manifolds.emplace_back();
  // Starting as not quiet makes Collect read the new manifold even when both its objects are
  // asleep.
  _quiet.push_back(0);
}

void ContactTracker::ManifoldReleasing(int index) {
  const auto i = static_cast<size_t>(index);
  if (i >= _manifolds.size()) return;
  const ManifoldPairs& gone = _manifolds[i];
  // Has to come before the row is overwritten, as `gone` refers to it. Filling the gap with the
  // last row mirrors how Bullet removes a manifold from its array, so indices keep matching.
  for (uint8_t k = 0; k < gone.count; ++k) Count(gone.pairs[k], -1);
  _manifolds[i] = _manifolds.back();
  _manifolds.pop_back();
  _quiet[i] = _quiet.back();
  _quiet.pop_back();
}

void ContactTracker::Count(const ColliderPair& p, int change) {
  TouchingPairs::Entry& e = _touching.Acquire(p);
  e.manifolds += change;
  // `listed` keeps a pair in `_changed` once, however often its count moves before the next
  // dispatch.
  if (e.listed) return;
  e.listed = true;
  _changed.push_back(p);
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
  const int count = std::min(dispatcher.getNumManifolds(), static_cast<int>(_manifolds.size()));
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
    const auto k = static_cast<size_t>(i);
    const bool quiet = !m.getBody0()->isActive() && !m.getBody1()->isActive();
    // Skipped only if it was quiet at the last look too, so a manifold whose objects just fell
    // asleep is read one final time.
    if (quiet && _quiet[k]) continue;
    _quiet[k] = quiet;
    Refresh(m, _manifolds[k]);
  }
}

namespace {

// A trigger reports only real overlap; a contact counts while Bullet keeps its point.
bool PointCounts(const btPersistentManifold& m, int j, bool trigger) {
  return !trigger || m.getContactPoint(j).getDistance() < 0;
}

bool AnyPointCounts(const btPersistentManifold& m, bool trigger) {
  for (int j = 0; j < m.getNumContacts(); ++j)
    if (PointCounts(m, j, trigger)) return true;
  return false;
}

std::optional<ColliderPair> PairOf(Collider* a, Collider* b, bool trigger) {
  if (!a || !b || a == b) return std::nullopt;
  // Lower id first, so a pair has one key whichever object Bullet names first: ids 9 and 4 give lo
  // 4, hi 9.
  if (a->physicsId() > b->physicsId()) std::swap(a, b);
  return ColliderPair{a->physicsId(), b->physicsId(), a, b, trigger};
}

}  // namespace

void ContactTracker::Gather(const btPersistentManifold& m, ManifoldPairs& now) {
  const WorldRecord* r0 = RecordOf(m.getBody0());
  const WorldRecord* r1 = RecordOf(m.getBody1());
  if (!r0 || !r1) return;
  const bool trigger = r0->kind == WorldRecord::Kind::Trigger || r1->kind == WorldRecord::Kind::Trigger;
  // Contacts in which neither side is dynamic are dropped unless a trigger is involved.
  if (!trigger && !r0->dynamic && !r1->dynamic) return;
  if (r0->colliders.size() <= 1 && r1->colliders.size() <= 1) {
    const std::optional<ColliderPair> pair = PairOf(r0->ColliderAt(0), r1->ColliderAt(0), trigger);
    if (!pair) return;
    // Set even when no point counts yet, so that later looks can skip reading the records.
    now.single = true;
    now.only = *pair;
    if (AnyPointCounts(m, trigger)) now.pairs[now.count++] = *pair;
    return;
  }
  // With several colliders in a body, each point's child indices say which two met; points of the
  // same two add one pair.
  for (int j = 0; j < m.getNumContacts(); ++j) {
    if (!PointCounts(m, j, trigger)) continue;
    const btManifoldPoint& p = m.getContactPoint(j);
    const std::optional<ColliderPair> pair = PairOf(r0->ColliderAt(p.m_index0), r1->ColliderAt(p.m_index1), trigger);
    if (pair && !now.Has(*pair)) now.pairs[now.count++] = *pair;
  }
}

void ContactTracker::Refresh(const btPersistentManifold& m, ManifoldPairs& known) {
  ManifoldPairs now;
  if (known.single) {
    now.single = true;
    now.only = known.only;
    if (AnyPointCounts(m, known.only.trigger)) now.pairs[now.count++] = known.only;
  } else {
    Gather(m, now);
  }
  if (now.SameAs(known)) {  // the common case: a resting or sliding contact goes on
    // Stored even though the pairs match: a first look without counting points equals the empty
    // row, yet may have found the manifold to be single.
    known.single = now.single;
    known.only = now.only;
    return;
  }
  // Only differences are counted: going from pairs A, B to B, C takes one from A, adds one to C
  // and leaves B alone.
  for (uint8_t k = 0; k < known.count; ++k)
    if (!now.Has(known.pairs[k])) Count(known.pairs[k], -1);
  for (uint8_t k = 0; k < now.count; ++k)
    if (!known.Has(now.pairs[k])) Count(now.pairs[k], +1);
  known = now;
}

void ContactTracker::Forget(uint64_t colliderId) { _forgotten.push_back(colliderId); }

bool ContactTracker::Forgotten(const ColliderPair& p) const {
  return std::binary_search(_dropping.begin(), _dropping.end(), p.lo) ||
         std::binary_search(_dropping.begin(), _dropping.end(), p.hi);
}

void ContactTracker::Dispatch() {
  // Ids forgotten from here on, by the callbacks below, are dropped at the next dispatch.
  _dropping.swap(_forgotten);
  _forgotten.clear();
  // Forgotten's binary search needs this order.
  std::sort(_dropping.begin(), _dropping.end());
  std::sort(_changed.begin(), _changed.end());
  _events.clear();
  for (const ColliderPair& p : _changed) {
    TouchingPairs::Entry* e = _touching.Find(p);
    if (!e) continue;
    e->listed = false;
    const bool touching = e->manifolds > 0;
    // Checked before any event is made, so a pair with a collider that left ends silently, even if
    // its start was told.
    if (Forgotten(p)) {
      _touching.Erase(p);
      continue;
    }
    // A pair that began and ended between two dispatches is back at what was told, so it sends
    // nothing. The end of a collision updates `told` but makes no event.
    if (touching != e->told) {
      e->told = touching;
      // The entry keeps the colliders the pair was first seen with.
      if (touching)
        _events.push_back({e->pair, p.trigger ? Event::TriggerEnter : Event::CollisionEnter});
      else if (p.trigger)
        _events.push_back({e->pair, Event::TriggerExit});
    }
    if (!touching) _touching.Erase(p);
  }
  // Cleared before the callbacks run, since they may release manifolds; pairs listed by that wait
  // for the next dispatch.
  _changed.clear();
  _dropping.clear();
  // Sent only after the walk, so callbacks cannot disturb the table while an entry of it is in
  // use.
  for (size_t i = 0; i < _events.size(); ++i) Send(_events[i]);
  _events.clear();
}

namespace {

void CallOne(Component& c, Collider& other, bool enter, bool trigger) {
  if (trigger) {
    if (enter)
      c.OnTriggerEnter(other);
    else
      c.OnTriggerExit(other);
  } else {
    c.OnCollisionEnter(other);
  }
}

// Calls the hook on every live component of `object` while `self` stays in play.
void CallOn(SceneObject& object, Collider& self, Collider& other, bool enter, bool trigger) {
  // The size is read again each round, as a hook may add or remove components.
  for (size_t i = 0; i < object.components().size(); ++i) {
    if (!self.isActiveAndEnabled() || self.IsDestroyed() || other.IsDestroyed()) return;
    Component& c = *object.components()[i];
    if (c.isActiveAndEnabled() && !c.IsDestroyed()) CallOne(c, other, enter, trigger);
  }
}

void Deliver(Collider& self, Collider& other, bool enter, bool trigger) {
  if (!self.isActiveAndEnabled() || self.IsDestroyed() || other.IsDestroyed()) return;
  Rigidbody* body = self.attachedRigidbody();
  // Null when the body sits on the collider's own object, whose components would otherwise be
  // called twice.
  SceneObject* bodyObject = body && &body->gameObject() != &self.gameObject() ? &body->gameObject() : nullptr;
  CallOn(self.gameObject(), self, other, enter, trigger);
  if (bodyObject) CallOn(*bodyObject, self, other, enter, trigger);
}

}  // namespace

void ContactTracker::Send(const PendingEvent& e) {
  const bool trigger = e.event != Event::CollisionEnter;
  const bool enter = e.event != Event::TriggerExit;
  // The collider with the lower id hears first; Deliver checks both again, so what the first
  // side's hooks destroy or disable can stop the second call.
  Deliver(*e.pair.a, *e.pair.b, enter, trigger);
  Deliver(*e.pair.b, *e.pair.a, enter, trigger);
}

}  // namespace engine::physics_internal
