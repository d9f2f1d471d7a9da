#pragma once

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/tasks/frame_task.hpp"

namespace pluxo {

// Samples the frame rate once a real second while the player plays, and at a win tells the
// game controller whether the device is fast (an average of at least CriticalFps).
class FpsCounter : public engine::Component {
 public:
  static constexpr int CriticalFps = 40;

  void Awake() override;
  void Update() override;
  // Starts sampling again; the samples gathered so far are kept until the next win.
  void CollectAverageFps();
  // Ends sampling and reports the mean of the samples, if there are any.
  void SendFpsCounts();

  const std::vector<int>& samples() const { return _fpsCounts; }

 private:
  void TakeSample();

  float _frameCountAvg = 0;
  std::vector<int> _fpsCounts;
  engine::TaskHandle _collectFpsRoutine;
  double _lastSampleTime = 0;  // real time of the last sample, owned by the sampling task
};

}  // namespace pluxo
