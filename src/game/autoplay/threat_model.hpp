#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/math/vector.hpp"
#include "game/autoplay/player_view.hpp"

namespace pluxo {

struct ThreatTuning {
  float dangerRadius = 0.14f;        // centre distance at which a bit touches the character
  float movingDangerMargin = 0.05f;  // more room for bits in motion: their paths bend
  float movingSpeed = 0.0008f;       // per frame; slower bits count as resting
  float horizonFrames = 360;         // bits further off in time are no threat yet
  float movingUrgency = 0.5f;        // a moving bit ranks as if it were this much nearer in time
  float sinkDepth = 0.03f;           // bits this far below the hole's rim are falling into it
  // A resting bit up on a stack may topple this far sideways per unit of its height above the
  // character's centre, so it counts as a threat from that much further off the path: the hole
  // takes a tower beside the path down early, far ahead, not as the character comes by.
  float toppleReach = 0.5f;
};

// A bit on its way to the character.
struct Threat {
  size_t bit = 0;  // index into PlayerView::bits
  float framesToImpact = 0;
  bool moving = false;
  float priority = 0;  // lower is more urgent
};

// Frames until a point at `offset` from a circle's centre, moving by `velocity` per frame,
// first comes within `radius` of it; 0 when it already is, nothing when it never does.
std::optional<float> FramesToContact(engine::Vector2 offset, engine::Vector2 velocity, float radius);

// The bits that will reach the character within the horizon if nothing stops them, in the
// character's frame (it moves forward by ballSpeed per frame), most urgent first.
std::vector<Threat> AssessThreats(const PlayerView& view, const ThreatTuning& tuning);

}  // namespace pluxo
