#pragma once

#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "game/autoplay/bit_tracker.hpp"
#include "game/autoplay/player_view.hpp"
#include "game/autoplay/steering_limits.hpp"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace pluxo {

class Level;

// What a player sees of the game after a frame: the bits (objects tagged "PluxoObject") that
// are active and in front of the main camera, within the screen; the protected character; the
// hole, its size and whether it is in fever. Gems are the bits that carry the component
// registered as "GemBit".
class SceneEyes {
 public:
  static constexpr const char* BitTag = "PluxoObject";
  static constexpr const char* GemComponent = "GemBit";

  // Fills `view`; false, with `missing` naming what is not there, when the scene shows no game
  // (`level` may be null).
  bool Look(const engine::Scene& scene, const Level* level, PlayerView& view, std::string& missing);
  // The hole's steering limits and the screen's height; false, with `missing` set, when the
  // hole has no touch controller.
  static bool ReadLimits(const Level* level, SteeringLimits& limits, std::string& missing);

 private:
  bool IsGem(const engine::SceneObject& bit) const;

  BitTracker _bits;
  BitTracker _ball;
  std::vector<engine::SceneObject*> _tagged;  // kept from frame to frame
  std::optional<std::type_index> _gemType;
  bool _gemTypeLookedUp = false;
};

}  // namespace pluxo
