#pragma once
// Private: trigger and contact begin/end from the overlapping pairs of consecutive steps.

#include <cstdint>
#include <vector>

#include "engine/physics/physics_internal.hpp"

namespace engine::physics_internal {

class ContactTracker {
 public:
  ContactTracker();
  // Reads this step's touching pairs from the dispatcher's manifolds.
  void Collect(btDispatcher& dispatcher);
  // Calls OnTriggerEnter/OnTriggerExit/OnCollisionEnter for the pairs that began or ended,
  // ordered by collider id, then makes this step's pairs the previous ones.
  void Dispatch();
  // A collider left the world: its pairs end without callbacks. Its pairs are dropped by id
  // before the next comparison and never touched again, so the collider may be freed meanwhile.
  void Forget(uint64_t colliderId);

 private:
  struct Pair {
    uint64_t lo, hi;
    Collider* a;  // collider with id lo
    Collider* b;
    bool trigger;
    // A pair that turns from contact to trigger (or back) counts as a new pair.
    bool operator<(const Pair& o) const {
      return lo != o.lo ? lo < o.lo : hi != o.hi ? hi < o.hi : trigger < o.trigger;
    }
    bool SameAs(const Pair& o) const { return lo == o.lo && hi == o.hi && trigger == o.trigger; }
  };
  enum class Event : uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
  struct PendingEvent {
    Pair pair;
    Event event;
  };

  void Add(Collider* a, Collider* b, bool trigger);
  void DropForgotten();
  void Send(const PendingEvent& e);

  std::vector<Pair> _current;
  std::vector<Pair> _previous;
  std::vector<PendingEvent> _events;
  std::vector<uint64_t> _forgotten;  // ids that left the world since the last comparison
};

}  // namespace engine::physics_internal
