#pragma once

#include "engine/math/vector.hpp"
#include "engine/tasks/frame_task.hpp"
#include "game/animate/animate_behaviour.hpp"

namespace pluxo::Animate {

// A pusher: when it starts, the bits below it are set free and, after Delay seconds, one body
// (see FindPushBody) is pushed along Direction with a steady Force for TotalTime seconds.
class ForceOverTimeAnimate : public AnimateBehaviour {
 public:
  static constexpr int WallLayer = 15;

  float Force = 50;
  engine::Vector3 Direction;
  float TotalTime = 0;
  float Delay = 0;

  void OnGenerate() override;

  float time() const { return _time; }

 protected:
  void StartAnimation() override;

 private:
  engine::FrameTask PushOverTime();

  float _time = 0;
};

}  // namespace pluxo::Animate
