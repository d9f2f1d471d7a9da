#pragma once

#include "game/animate/animate_behaviour.hpp"

namespace pluxo::Animate {

// A collapse: the bits below it are held in place until it starts, then fall under gravity.
class ExplodingAnimate : public AnimateBehaviour {
 public:
  ExplodingAnimate() { IsTrigger = true; }

  void OnGenerate() override;

 protected:
  void StartAnimation() override;
};

}  // namespace pluxo::Animate
