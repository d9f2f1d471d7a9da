#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/animation_curve.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_driver_slot.hpp"
#include "engine/tween/tween_target.hpp"

namespace engine {

// One entry of a sequence's timeline: a member tween (by slot) or a callback.
struct SequenceItem {
  double start = 0;
  uint32_t slot = 0;
  bool isCallback = false;
  std::function<void()> callback;
};

// The state of one tween or sequence inside its manager's pool. Slots are reused; `id` tells
// the generations apart.
struct TweenRecord {
  static constexpr uint32_t NoParent = UINT32_MAX;

  uint64_t id = 0;  // 0 while the slot is free
  bool isSequence = false;
  bool playing = true;
  bool started = false;  // the start values were read
  bool complete = false;
  bool killed = false;  // freed after the current update pass
  bool realTime = false;
  Ease ease = Ease::Unset;
  std::shared_ptr<const AnimationCurve> curve;
  LoopType loopType = LoopType::Restart;
  int loops = 1;  // -1: forever
  float delay = 0;
  double duration = 0;  // one cycle
  double position = 0;  // seconds since the tween was created or its sequence reached it, delay included
  uint32_t parent = NoParent;
  TweenTarget target;
  TweenDriverSlot driver;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  // Sequences only.
  std::vector<SequenceItem> items;
  double lastItemStart = 0;
  double intervalEnd = 0;  // end of the last appended interval
  double innerTime = -1;   // playhead on the timeline; below 0 before anything ran
  double cycleElapsed = 0;
  int cycle = 0;  // cycles completed
  bool innerForward = true;
};

}  // namespace engine
