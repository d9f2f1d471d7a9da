#pragma once

#include <optional>

#include "engine/math/vector.hpp"
#include "game/autoplay/finger.hpp"
#include "game/autoplay/steering_limits.hpp"

namespace engine {
class EventSystem;
}

namespace pluxo {

// Steers the hole with a finger the way a player does: the finger goes down on the game, away
// from the screen's edges and from user-interface elements that keep touches off the game
// ("UiPrevent"), and a step of the hole becomes a drag of step ÷ (Sensitivity ÷ screen height)
// pixels, screen right for world +x and screen up for world +z. A drag that would take the
// finger off the free part of the screen lifts it instead; it goes down again at the start
// point in the next frame.
class FingerSteering {
 public:
  static constexpr const char* PreventTag = "UiPrevent";
  // The free part of the screen keeps this share of its size from every edge.
  static constexpr float EdgeMargin = 0.08f;

  // `ui` may be null: then no element keeps touches off.
  FingerSteering(Finger& finger, const engine::EventSystem* ui) : _finger(&finger), _ui(ui) {}

  // Where the finger goes down on a screen of that size: the first free point, looking from
  // the middle of the screen's lower half outwards; nothing when the whole screen is covered.
  std::optional<engine::Vector2> StartPoint(engine::Vector2 screen) const;
  // Puts the finger down at the start point; false when it cannot (covered, or no update left).
  bool Touch(engine::Vector2 screen);
  // Drags the finger so that the hole steps by `worldStep` (x is world x, y is world z).
  void Steer(engine::Vector2 worldStep, const SteeringLimits& limits, engine::Vector2 screen);

 private:
  bool IsFree(engine::Vector2 point, engine::Vector2 screen) const;

  Finger* _finger;
  const engine::EventSystem* _ui;
};

}  // namespace pluxo
