#pragma once
// Private: trigger and contact begin/end from Bullet's contact manifolds.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/manifold_dispatcher.hpp"
#include "engine/physics/touching_pairs.hpp"
#include "engine/physics/world_records.hpp"

namespace engine::physics_internal {

// Keeps, beside each of Bullet's manifolds, the collider pairs it held at the last look, and
// looks again only at manifolds that may have changed: one between two objects that were asleep
// at the last step and still are has not been touched by Bullet since. A pair touches while any
// manifold holds it (a fast body's predicted contact and its real one may hold the same pair).
// Pairs are told in the order of their collider ids, so every run calls the same components in
// the same order.
class ContactTracker final : public ManifoldListener {
 public:
  ContactTracker();
  // Looks at the manifolds that may have changed in this step.
  void Collect(btDispatcher& dispatcher);
  // Calls OnTriggerEnter/OnTriggerExit/OnCollisionEnter for the pairs that began or ended since
  // the last call, ordered by collider id.
  void Dispatch();
  // A collider left the world: its pairs end without callbacks. The collider may be freed
  // before its pairs are dropped; they are never touched again.
  void Forget(uint64_t colliderId);

  void ManifoldAdded(int index) override;
  void ManifoldReleasing(int index) override;

 private:
  // A manifold holds at most four points, so it touches at most four collider pairs.
  struct ManifoldPairs {
    std::array<ColliderPair, 4> pairs;
    uint8_t count = 0;
    // Both objects hold one collider each, so every point names `only`: later looks need not
    // read the objects again (a change of colliders takes an object out, with its manifolds).
    bool single = false;
    ColliderPair only{};
    bool Has(const ColliderPair& p) const;
    // The same pairs in the same order.
    bool SameAs(const ManifoldPairs& o) const;
  };
  enum class Event : uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
  struct PendingEvent {
    ColliderPair pair;
    Event event;
  };

  void Refresh(const btPersistentManifold& manifold, ManifoldPairs& known);
  // The pairs of a manifold not known to be single, read from its objects and points.
  static void Gather(const btPersistentManifold& manifold, ManifoldPairs& now);
  void Count(const ColliderPair& p, int change);
  bool Forgotten(const ColliderPair& p) const;
  void Send(const PendingEvent& e);

  std::vector<ManifoldPairs> _manifolds;  // in step with the dispatcher's manifold array
  // Beside each of them, whether both objects were asleep at the last look: kept apart, as the
  // step reads it for every manifold and the pairs only for those that may have changed.
  std::vector<uint8_t> _quiet;
  TouchingPairs _touching;
  std::vector<ColliderPair> _changed;  // pairs whose manifold count changed since the last dispatch
  std::vector<PendingEvent> _events;
  std::vector<uint64_t> _forgotten;  // ids that left the world since the last dispatch
  std::vector<uint64_t> _dropping;   // the ids being dropped by the dispatch under way
};

}  // namespace engine::physics_internal
