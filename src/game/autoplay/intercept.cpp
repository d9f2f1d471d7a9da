/*
 * Walks the bit's straight path in whole frames and takes the first point that the box lets the
 * hole cover and the hole can reach by then.
 */
#include "game/autoplay/intercept.hpp"

#include "engine/math/mathf.hpp"

namespace pluxo {

engine::Vector2 AimBox::Clamp(engine::Vector2 p) const {
  return {engine::Mathf::Clamp(p.x, minX, maxX), engine::Mathf::Clamp(p.y, minY, maxY)};
}

InterceptPlan PlanIntercept(engine::Vector2 hole, engine::Vector2 bit, engine::Vector2 velocity, float reach,
                            const AimBox& box, float captureRadius, float deadline) {
  for (float t = 0; t <= deadline; t += 1) {
    const engine::Vector2 there = bit + velocity * t;
    const engine::Vector2 aim = box.Clamp(there);
    if (engine::Vector2::Distance(aim, there) > captureRadius) continue;
    // With a reach of 0.1 and a capture radius of 0.2, an aim 0.45 away is first reachable at t =
    // 4 (0.4 + 0.1).
    if (engine::Vector2::Distance(aim, hole) <= reach * t + captureRadius * 0.5f) return {aim, t, true};
  }
  return {box.Clamp(bit), deadline, false};
}

}  // namespace pluxo
