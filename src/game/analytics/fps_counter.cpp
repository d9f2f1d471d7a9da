#include "game/analytics/fps_counter.hpp"

#include <numeric>

#include "engine/scene/scene.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/shared/kestro_coroutine.hpp"

namespace pluxo {

void FpsCounter::Awake() { _fpsCounts.reserve(64); }

void FpsCounter::Update() { _frameCountAvg += 1; }

void FpsCounter::CollectAverageFps() {
  _lastSampleTime = scene().time.unscaledTime;
  _frameCountAvg = 0;
  StopTask(_collectFpsRoutine);
  _collectFpsRoutine = KestroCoroutine::RunRepeatedRealtime(
      *this, 1, 1, [this] { TakeSample(); }, -1);
}

void FpsCounter::TakeSample() {
  const double now = scene().time.unscaledTime;
  const double elapsed = now - _lastSampleTime;
  _lastSampleTime = now;
  // The clock is a sum of float frame times, so a steady rate lands a hair either side of its
  // whole value (40 frames of 1/40 s sum to 1.000000015 s); truncation allows for that.
  constexpr double RoundingMargin = 1e-3;  // frames per second
  const int sample = elapsed > 0 ? static_cast<int>(_frameCountAvg / elapsed + RoundingMargin) : 0;
  _frameCountAvg = 0;
  if (sample > 0) _fpsCounts.push_back(sample);
}

void FpsCounter::SendFpsCounts() {
  StopTask(_collectFpsRoutine);
  if (_fpsCounts.empty()) return;
  const float mean = static_cast<float>(std::accumulate(_fpsCounts.begin(), _fpsCounts.end(), 0LL)) /
                     static_cast<float>(_fpsCounts.size());
  _fpsCounts.clear();
  if (GameController::Instance) GameController::Instance->SetDevicePerformance(mean >= CriticalFps);
}

}  // namespace pluxo
