#include "game/autoplay/bit_tracker.hpp"

#include <algorithm>

namespace pluxo {

void BitTracker::BeginFrame() {
  std::erase_if(_tracks, [this](const auto& entry) { return entry.second.lastSeen != _frame; });
  ++_frame;
}

SeenBit BitTracker::See(const void* key, engine::Vector3 position, bool isGem) {
  Track& t = _tracks[key];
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
  const engine::Vector3 velocity =
      t.count > 1 ? (position - t.positions[0]) / static_cast<float>(t.count - 1) : engine::Vector3{};
  return {t.id, position, velocity, isGem};
}

}  // namespace pluxo
