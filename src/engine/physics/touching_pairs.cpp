/*
 * Stores touching pairs in a flat hash table with linear probing, kept at most half full. Every
 * lookup goes through Slot, which gives the pair's entry or the free slot where it belongs.
 * Acquire may grow the table and Erase may shift entries, so an Entry pointer or reference should
 * not be kept across either.
 */
#include "engine/physics/touching_pairs.hpp"

#include <bit>
#include <utility>

namespace engine::physics_internal {

namespace {
size_t Hash(const ColliderPair& p) {
  uint64_t h = p.lo * 0x9E3779B97F4A7C15ull ^ (p.hi + 0x632BE59BD9B4E019ull + (p.lo << 6) + (p.lo >> 2));
  h ^= p.trigger ? 0xD6E8FEB86659FD93ull : 0;
  h ^= h >> 29;
  return static_cast<size_t>(h * 0xBF58476D1CE4E5B9ull);
}
}  // namespace

TouchingPairs::TouchingPairs(size_t capacity) : _slots(std::bit_ceil(capacity < 16 ? size_t{16} : capacity)) {}

size_t TouchingPairs::Slot(const ColliderPair& pair) const {
  const size_t mask = _slots.size() - 1;
  size_t i = Hash(pair) & mask;
  while (_slots[i].used && !_slots[i].pair.SameAs(pair)) i = (i + 1) & mask;
  return i;
}

TouchingPairs::Entry& TouchingPairs::Acquire(const ColliderPair& pair) {
  // With 16 slots, the ninth pair makes 18 > 16 and doubles the table.
  if ((_count + 1) * 2 > _slots.size()) Grow();
  Entry& e = _slots[Slot(pair)];
  if (!e.used) {
    e = Entry{};
    e.pair = pair;
    e.used = true;
    ++_count;
  }
  return e;
}

TouchingPairs::Entry* TouchingPairs::Find(const ColliderPair& pair) {
  Entry& e = _slots[Slot(pair)];
  return e.used ? &e : nullptr;
}

void TouchingPairs::Erase(const ColliderPair& pair) {
  const size_t mask = _slots.size() - 1;
  size_t hole = Slot(pair);
  if (!_slots[hole].used) return;
  --_count;
  // Backward-shift deletion: move later entries of the probe run into the hole when their
  // home slot lies at or before it, so every lookup still finds its entry.
  for (size_t next = (hole + 1) & mask; _slots[next].used; next = (next + 1) & mask) {
    const size_t home = Hash(_slots[next].pair) & mask;
    // With 16 slots, hole 14 and next 0, an entry with home 14 moves (2 >= 2), while one with home
    // 15 stays (1 < 2).
    if (((next - home) & mask) >= ((next - hole) & mask)) {
      _slots[hole] = _slots[next];
      hole = next;
    }
  }
  _slots[hole].used = false;
}

void TouchingPairs::Grow() {
  std::vector<Entry> old(_slots.size() * 2);
  old.swap(_slots);
  _count = 0;
  for (const Entry& e : old)
    if (e.used) {
      Entry& moved = _slots[Slot(e.pair)];
      moved = e;
      ++_count;
    }
}

}  // namespace engine::physics_internal
