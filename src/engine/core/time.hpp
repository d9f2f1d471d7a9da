#pragma once

#include <cstdint>

namespace engine {

// The clocks of one scene. Game time is scaled by timeScale; real time is not.
struct Time {
  double time = 0;              // game time at the start of this frame (seconds)
  double unscaledTime = 0;      // real time at the start of this frame
  double fixedTime = 0;         // game time of the last physics step
  float deltaTime = 0;          // game time of this frame (the fixed step inside a physics step)
  float unscaledDeltaTime = 0;  // real time of this frame
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1.0f;
  int targetFrameRate = 60;
  uint64_t frameCount = 0;
  uint64_t physicsStepCount = 0;
  bool inFixedStep = false;
};

}  // namespace engine
