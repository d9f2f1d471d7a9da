/*
 * Turns wanted steps of the hole into finger updates. Steer puts the finger down when it is up;
 * otherwise it drags by the step in pixels, or lifts where the target is not free. One call makes
 * at most one update, so the step is dropped in a frame that touches or lifts.
 */
#include "game/autoplay/finger_steering.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/ui/event_system.hpp"

namespace pluxo {

namespace {
// A drag shorter than this (pixels) is no drag: the finger holds still.
constexpr float SmallestDrag = 0.01f;
}  // namespace

bool FingerSteering::IsFree(engine::Vector2 p, engine::Vector2 screen) const {
  const float mx = screen.x * EdgeMargin, my = screen.y * EdgeMargin;
  if (p.x < mx || p.x > screen.x - mx || p.y < my || p.y > screen.y - my) return false;
  return !_ui || !_ui->IsOverElementWithTag(p, PreventTag);
}

std::optional<engine::Vector2> FingerSteering::StartPoint(engine::Vector2 screen) const {
  // Rings of points around the middle of the lower half, nearest first, in a fixed order.
  constexpr int Steps = 8;
  // On a 1000 by 2000 screen the search starts at (500, 600) with steps of 62.5 and 175; points
  // beyond the edges are turned down by IsFree.
  const engine::Vector2 middle{screen.x * 0.5f, screen.y * 0.3f};
  const float dx = screen.x * 0.5f / Steps, dy = screen.y * 0.7f / Steps;
  for (int ring = 0; ring <= Steps; ++ring)
    for (int j = -ring; j <= ring; ++j)
      for (int i = -ring; i <= ring; ++i) {
        // Only the rim of the square is new; smaller rings have tried its inside.
        if (std::max(std::abs(i), std::abs(j)) != ring) continue;
        const engine::Vector2 p = middle + engine::Vector2{dx * static_cast<float>(i), dy * static_cast<float>(j)};
        if (IsFree(p, screen)) return p;
      }
  return std::nullopt;
}

bool FingerSteering::Touch(engine::Vector2 screen) {
  const std::optional<engine::Vector2> start = StartPoint(screen);
  return start && _finger->PutDown(*start);
}

void FingerSteering::Steer(engine::Vector2 worldStep, const SteeringLimits& limits, engine::Vector2 screen) {
  if (!_finger->down()) {
    Touch(screen);
    return;
  }
  if (!limits.usable()) return;
  // At 0.005 world units per pixel, a step of 0.1 becomes a drag of 20 pixels.
  const engine::Vector2 drag = worldStep / limits.worldPerPixel();
  if (drag.magnitude() < SmallestDrag) return;
  const engine::Vector2 to = _finger->position() + drag;
  if (IsFree(to, screen))
    _finger->DragTo(to);
  else
    _finger->Lift();
}

}  // namespace pluxo
