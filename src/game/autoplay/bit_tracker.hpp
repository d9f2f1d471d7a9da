#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/vector.hpp"
#include "game/autoplay/player_view.hpp"

namespace pluxo {

// Follows what is seen from frame to frame, as an eye does: each thing keeps an id while it is
// seen in every frame, and its velocity is judged from where it was over the last few frames.
// A thing that jumps further than anything moves in a frame is taken for a new one.
class BitTracker {
 public:
  static constexpr int HistoryFrames = 6;
  static constexpr float LargestStep = 0.25f;  // world units in one frame

  // Starts a frame's sightings; what is not seen again by the next call is forgotten.
  void BeginFrame();
  // `key` tells things apart (never dereferenced); the first sighting has no velocity.
  SeenBit See(const void* key, engine::Vector3 position, bool isGem);
  // Makes room for `things` seen at once, so that sighting that many allocates nothing.
  void Reserve(size_t things);

 private:
  struct Track {
    uint32_t id = 0;
    std::array<engine::Vector3, HistoryFrames> positions{};
    int count = 0;  // positions held, newest at positions[count - 1]
    uint64_t lastSeen = 0;
  };

  // The track of `key`, a new one (no sighting yet) when it has none.
  Track& Find(const void* key);

  using Tracks = std::unordered_map<const void*, Track>;
  Tracks _tracks;
  // Tracks forgotten, kept to be taken up again: a bit coming into sight allocates nothing.
  std::vector<Tracks::node_type> _spare;
  uint64_t _frame = 0;
  uint32_t _nextId = 1;
};

}  // namespace pluxo
