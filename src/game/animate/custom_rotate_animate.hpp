#pragma once

#include "engine/math/vector.hpp"
#include "engine/tween/animation_curve.hpp"
#include "game/animate/animate_behaviour.hpp"

namespace pluxo::Animate {

// A turnstile: its object turns by To (Euler degrees about the world axes) over TotalTime,
// eased by Curve (linear when the curve has no keys); with IsLoop after StartDelay and then
// every IntervalTime + TotalTime seconds forever, each turn adding to the last.
class CustomRotateAnimate : public AnimateBehaviour {
 public:
  engine::AnimationCurve Curve;
  bool IsLoop = false;
  engine::Vector3 To;
  float TotalTime = 0;
  float StartDelay = 0;
  float IntervalTime = 0;

  void OnGenerate() override;

 protected:
  void StartAnimation() override;

 private:
  void Turn();
};

}  // namespace pluxo::Animate
