#pragma once

#include "engine/scene/component.hpp"

namespace pluxo {

// Turns finger drags into hole moves within a box that travels with the protected character.
class BlackHoleTouchController : public engine::Component {
 public:
  // A drag of one screen height moves the hole this many world units.
  float Sensitivity = 0;
  // The hole's x stays within [-MaxX, MaxX]; its z within [MinZ, MaxZ] from the character's.
  float MaxX = 0;
  float MinZ = 0;
  float MaxZ = 2.3f;
};

}  // namespace pluxo
