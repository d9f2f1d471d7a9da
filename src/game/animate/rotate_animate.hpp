#pragma once

#include "game/animate/animate_behaviour.hpp"

namespace pluxo::Animate {

// A spinner: its object turns about the world y axis, one full turn every RotateTime seconds.
class RotateAnimate : public AnimateBehaviour {
 public:
  float RotateTime = 0;  // seconds per turn
  bool Clockwise = false;

  void OnGenerate() override;

 protected:
  void StartAnimation() override;
};

}  // namespace pluxo::Animate
