#include "engine/physics/contact_tracker.hpp"

#include <algorithm>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine::physics_internal {

namespace {
// Pairs of a few thousand resting bits fit without growing during play.
constexpr size_t InitialPairCapacity = 4096;
}  // namespace

ContactTracker::ContactTracker() {
  _current.reserve(InitialPairCapacity);
  _previous.reserve(InitialPairCapacity);
  _events.reserve(256);
}

void ContactTracker::Add(Collider* a, Collider* b, bool trigger) {
  if (!a || !b || a == b) return;
  if (a->physicsId() > b->physicsId()) std::swap(a, b);
  _current.push_back({a->physicsId(), b->physicsId(), a, b, trigger});
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
  _current.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    BodyRecord* r0 = RecordOf(m->getBody0());
    BodyRecord* r1 = RecordOf(m->getBody1());
    if (!r0 || !r1) continue;
    const bool trigger = r0->kind == BodyRecord::Kind::Trigger || r1->kind == BodyRecord::Kind::Trigger;
    if (!trigger && !r0->IsDynamic() && !r1->IsDynamic()) continue;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      // A trigger reports only real overlap; a contact counts while Bullet keeps its point.
      if (trigger && p.getDistance() >= 0) continue;
      Add(r0->ColliderAt(p.m_index0), r1->ColliderAt(p.m_index1), trigger);
    }
  }
  std::sort(_current.begin(), _current.end());
  _current.erase(
      std::unique(_current.begin(), _current.end(), [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
      _current.end());
}

void ContactTracker::Dispatch() {
  DropForgotten();
  _events.clear();
  size_t i = 0, j = 0;
  while (i < _current.size() || j < _previous.size()) {
    if (j == _previous.size() || (i < _current.size() && _current[i] < _previous[j])) {
      const Pair& p = _current[i++];
      _events.push_back({p, p.trigger ? Event::TriggerEnter : Event::CollisionEnter});
    } else if (i == _current.size() || _previous[j] < _current[i]) {
      const Pair& p = _previous[j++];
      if (p.trigger) _events.push_back({p, Event::TriggerExit});
    } else {
      ++i;
      ++j;
    }
  }
  _previous.swap(_current);
  _current.clear();
  for (size_t e = 0; e < _events.size(); ++e) Send(_events[e]);
  _events.clear();
}

void ContactTracker::Forget(uint64_t colliderId) { _forgotten.push_back(colliderId); }

void ContactTracker::DropForgotten() {
  if (_forgotten.empty()) return;
  std::sort(_forgotten.begin(), _forgotten.end());
  auto forgotten = [this](uint64_t id) { return std::binary_search(_forgotten.begin(), _forgotten.end(), id); };
  std::erase_if(_previous, [&](const Pair& p) { return forgotten(p.lo) || forgotten(p.hi); });
  _forgotten.clear();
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
  for (size_t i = 0; i < object.components().size(); ++i) {
    if (!self.isActiveAndEnabled() || self.IsDestroyed() || other.IsDestroyed()) return;
    Component& c = *object.components()[i];
    if (c.isActiveAndEnabled() && !c.IsDestroyed()) CallOne(c, other, enter, trigger);
  }
}

void Deliver(Collider& self, Collider& other, bool enter, bool trigger) {
  if (!self.isActiveAndEnabled() || self.IsDestroyed() || other.IsDestroyed()) return;
  Rigidbody* body = self.attachedRigidbody();
  SceneObject* bodyObject = body && &body->gameObject() != &self.gameObject() ? &body->gameObject() : nullptr;
  CallOn(self.gameObject(), self, other, enter, trigger);
  if (bodyObject) CallOn(*bodyObject, self, other, enter, trigger);
}

}  // namespace

void ContactTracker::Send(const PendingEvent& e) {
  const bool trigger = e.event != Event::CollisionEnter;
  const bool enter = e.event != Event::TriggerExit;
  Deliver(*e.pair.a, *e.pair.b, enter, trigger);
  Deliver(*e.pair.b, *e.pair.a, enter, trigger);
}

}  // namespace engine::physics_internal
