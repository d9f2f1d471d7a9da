#pragma once
// Private: the collider pairs touching now, counted over the manifolds that hold them.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class Collider;
}

namespace engine::physics_internal {

struct ColliderPair {
  uint64_t lo, hi;
  Collider* a;  // collider with id lo
  Collider* b;
  bool trigger;
  // A pair that turns from contact to trigger (or back) counts as a new pair.
  bool SameAs(const ColliderPair& o) const { return lo == o.lo && hi == o.hi && trigger == o.trigger; }
  bool operator<(const ColliderPair& o) const {
    return lo != o.lo ? lo < o.lo : hi != o.hi ? hi < o.hi : trigger < o.trigger;
  }
};

// An open-addressing table of pairs with the number of manifolds touching each, and whether
// the pair was last told as touching. Allocates only to grow; lookups and changes cost the
// same however many pairs touch.
class TouchingPairs {
 public:
  struct Entry {
    ColliderPair pair;
    int manifolds = 0;    // how many manifolds hold the pair now
    bool told = false;    // touching when callbacks last ran
    bool listed = false;  // in the list of pairs changed since then
    bool used = false;
  };

  explicit TouchingPairs(size_t capacity);
  // The pair's entry, created untouched when new.
  Entry& Acquire(const ColliderPair& pair);
  Entry* Find(const ColliderPair& pair);
  void Erase(const ColliderPair& pair);
  size_t size() const { return _count; }

 private:
  size_t Slot(const ColliderPair& pair) const;
  void Grow();

  std::vector<Entry> _slots;  // size is a power of two
  size_t _count = 0;
};

}  // namespace engine::physics_internal
