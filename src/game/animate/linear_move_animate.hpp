#pragma once

#include "engine/math/vector.hpp"
#include "engine/tween/ease.hpp"
#include "game/animate/animate_behaviour.hpp"

namespace pluxo::Animate {

// A shuttle: its object moves by Move (world) and back in MoveTime seconds; with IsLoop it
// does so after Delay and then every Interval + MoveTime seconds forever.
class LinearMoveAnimate : public AnimateBehaviour {
 public:
  float MoveTime = 0;  // seconds for there and back
  engine::Vector3 Move;
  engine::Ease Ease = engine::Ease::InOutSine;
  float Delay = 0;
  float Interval = 0;
  bool IsTest = false;  // no effect
  bool IsLoop = true;

  void OnGenerate() override;

 protected:
  void StartAnimation() override;
};

}  // namespace pluxo::Animate
