/*
 * Keeps a short position history per key and turns it into an id and a velocity. BeginFrame must
 * open each frame: it retires the tracks that the frame before did not see. See then adds
 * positions through Find, which reuses retired map nodes before making new ones.
 */
#include "game/autoplay/bit_tracker.hpp"

#include <algorithm>
#include <iterator>

namespace pluxo {

void BitTracker::BeginFrame() {
  for (auto it = _tracks.begin(); it != _tracks.end();) {
    auto next = std::next(it);
    // Before the increment, a stamp other than _frame means the last frame did not see it;
    // extracting invalidates the iterator, so the next one is taken first.
    if (it->second.lastSeen != _frame) _spare.push_back(_tracks.extract(it));
    it = next;
  }
  ++_frame;
}

BitTracker::Track& BitTracker::Find(const void* key) {
  if (auto found = _tracks.find(key); found != _tracks.end()) return found->second;
  if (_spare.empty()) return _tracks[key];
  Tracks::node_type node = std::move(_spare.back());
  _spare.pop_back();
  node.key() = key;
  node.mapped() = Track{};
  return _tracks.insert(std::move(node)).position->second;
}

void BitTracker::Reserve(size_t things) {
  if (_tracks.size() + _spare.size() >= things) return;
  _tracks.reserve(things);
  _spare.reserve(things);
  // Spare tracks are made under a key no thing has (the tracker's own address) and taken out at once.
  while (_tracks.size() + _spare.size() < things) _spare.push_back(_tracks.extract(_tracks.try_emplace(this).first));
}

SeenBit BitTracker::See(const void* key, engine::Vector3 position, bool isGem) {
  Track& t = Find(key);
  // A second sighting of a key within one frame also fails this test and gets a new id.
  const bool continues =
      t.count > 0 && t.lastSeen + 1 == _frame &&
      engine::Vector3::Distance(t.positions[static_cast<size_t>(t.count - 1)], position) <= LargestStep;
  if (!continues) t = Track{_nextId++, {}, 0, 0};
  if (t.count == HistoryFrames) {
    std::rotate(t.positions.begin(), t.positions.begin() + 1, t.positions.end());
    --t.count;
  }
  t.positions[static_cast<size_t>(t.count++)] = position;
  t.lastSeen = _frame;
  // Six positions span five steps: 0.5 units from oldest to newest gives 0.1 per frame.
  const engine::Vector3 velocity =
      t.count > 1 ? (position - t.positions[0]) / static_cast<float>(t.count - 1) : engine::Vector3{};
  return {t.id, position, velocity, isGem};
}

}  // namespace pluxo
