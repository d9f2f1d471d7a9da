#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/math/vector.hpp"
#include "game/autoplay/intercept.hpp"
#include "game/autoplay/player_tuning.hpp"
#include "game/autoplay/player_view.hpp"
#include "game/autoplay/steering_limits.hpp"
#include "game/autoplay/threat_model.hpp"

namespace pluxo {

// The built-in player's judgement: from what it sees after a frame, the move the hole should
// make in the next one. It meets the bits that would reach the character, the most urgent
// first, weighing the next few together; with time to spare it fetches gems; otherwise it
// waits ahead of the character. Every move stays within the finger's speed and the box.
class AutoplayPlayer {
 public:
  explicit AutoplayPlayer(PlayerTuning tuning = {}) : _tuning(tuning) {}

  // The hole's step for the next frame: x is world x, y is world z. Zero to hold still.
  engine::Vector2 Decide(const PlayerView& view, const SteeringLimits& limits);

  // The bit the player is after, if any.
  std::optional<uint32_t> target() const { return _target; }
  // Forgets what it was doing (a new attempt).
  void Reset();

 private:
  struct Situation;
  struct Candidate {
    size_t bit;
    float framesToImpact;
    float priority;
    InterceptPlan plan;
    float cost;  // frames until the hole is done with the bit
  };
  // What going to one threat first leads to: how many of the threats weighed cannot be met
  // in time, and when the others are done, each time weighted by its threat's urgency.
  struct Choice {
    int missed;
    float weightedFrames;
    bool operator<(const Choice& o) const {
      return missed != o.missed ? missed < o.missed : weightedFrames < o.weightedFrames;
    }
  };

  void UpdateDwell(const Situation& s);
  void Candidates(const Situation& s, const std::vector<Threat>& threats, std::vector<Candidate>& out) const;
  int DwellOf(uint32_t bitId) const;
  Choice Judge(const Situation& s, const Candidate& first, const std::vector<Candidate>& all) const;
  std::optional<engine::Vector2> ThreatAim(const Situation& s, const std::vector<Threat>& threats);
  std::optional<engine::Vector2> GemAim(const Situation& s, const std::vector<Threat>& threats) const;

  PlayerTuning _tuning;
  std::optional<uint32_t> _target;
  // Frames the hole has been on each bit, by bit id in ascending order.
  std::vector<std::pair<uint32_t, int>> _dwell;
  // Kept from frame to frame for their storage.
  std::vector<std::pair<uint32_t, int>> _nextDwell;
  std::vector<Threat> _threats;
  std::vector<Candidate> _candidates;
};

}  // namespace pluxo
