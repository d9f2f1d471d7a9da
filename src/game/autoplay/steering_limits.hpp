#pragma once

namespace pluxo {

// How a drag moves the hole, and the box it stays in: x within [-maxX, maxX] in world
// coordinates, z within [minZ, maxZ] relative to the protected character.
struct SteeringLimits {
  float sensitivity = 0;   // world units per drag of one screen height
  float screenHeight = 0;  // pixels
  float maxX = 0;
  float minZ = 0;
  float maxZ = 0;

  bool usable() const { return sensitivity > 0 && screenHeight > 0 && maxX > 0 && maxZ > minZ; }
  float worldPerPixel() const { return sensitivity / screenHeight; }
};

}  // namespace pluxo
