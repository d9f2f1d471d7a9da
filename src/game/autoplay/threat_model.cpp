/*
 * Predicts which bits will hit the character: each bit becomes a point moving in the ground plane
 * relative to the character, and a quadratic gives the time until it enters the danger circle.
 * Height only rules out sinking bits and widens the circle of resting ones. The result holds
 * indices into the view's bits, so it fits that view alone.
 */
#include "game/autoplay/threat_model.hpp"

#include <algorithm>
#include <cmath>

namespace pluxo {

std::optional<float> FramesToContact(engine::Vector2 offset, engine::Vector2 velocity, float radius) {
  const float c = offset.sqrMagnitude() - radius * radius;
  if (c <= 0) return 0.0f;
  const float a = velocity.sqrMagnitude();
  const float b = engine::Vector2::Dot(offset, velocity);
  if (a <= 0 || b >= 0) return std::nullopt;  // at rest, or moving apart
  const float discriminant = b * b - a * c;
  if (discriminant < 0) return std::nullopt;  // passes by
  // Smaller root of a*t*t + 2*b*t + c = 0, the entry into the circle. Offset (0, 1), velocity (0,
  // -0.01) and radius 0.14 give (0.01 - 0.0014) / 0.0001 = 86 frames.
  return (-b - std::sqrt(discriminant)) / a;
}

std::vector<Threat> AssessThreats(const PlayerView& view, const ThreatTuning& tuning) {
  std::vector<Threat> threats;
  const float sinkLevel = view.hole.y - tuning.sinkDepth;
  for (size_t i = 0; i < view.bits.size(); ++i) {
    const SeenBit& bit = view.bits[i];
    if (bit.position.y < sinkLevel) continue;
    const engine::Vector2 offset{bit.position.x - view.ball.x, bit.position.z - view.ball.z};
    const engine::Vector2 velocity{bit.velocity.x, bit.velocity.z - view.ballSpeed};
    const bool moving = engine::Vector2{bit.velocity.x, bit.velocity.z}.magnitude() > tuning.movingSpeed;
    const float height = std::max(0.0f, bit.position.y - view.ball.y);
    const float radius = tuning.dangerRadius + (moving ? tuning.movingDangerMargin : tuning.toppleReach * height);
    const std::optional<float> frames = FramesToContact(offset, velocity, radius);
    if (!frames || *frames > tuning.horizonFrames) continue;
    // A moving bit at 100 frames gets priority 50 and so goes before a resting one at 60.
    threats.push_back({i, *frames, moving, *frames * (moving ? tuning.movingUrgency : 1.0f)});
  }
  std::stable_sort(threats.begin(), threats.end(),
                   [](const Threat& a, const Threat& b) { return a.priority < b.priority; });
  return threats;
}

}  // namespace pluxo
