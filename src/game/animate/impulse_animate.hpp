#pragma once

#include "engine/math/vector.hpp"
#include "engine/physics/force_mode.hpp"
#include "game/animate/animate_behaviour.hpp"

namespace pluxo::Animate {

// A kicker: when it starts, the bits below it are set free and one body (see FindPushBody) is
// given Direction × Force in Mode, at once or after Delay seconds.
class ImpulseAnimate : public AnimateBehaviour {
 public:
  float Force = 0;
  engine::Vector3 Direction;
  float Delay = 0;
  engine::ForceMode Mode = engine::ForceMode::Impulse;

  void OnGenerate() override;

 protected:
  void StartAnimation() override;

 private:
  void Push();
};

}  // namespace pluxo::Animate
