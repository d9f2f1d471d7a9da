#pragma once

#include <functional>

#include "engine/scene/component.hpp"
#include "engine/tasks/frame_task.hpp"

namespace pluxo {

// Deferred, repeated and next-frame actions, each run as a frame task of `owner`.
// A delay of zero or less runs the work item inside the call. Repeat counts below zero
// repeat forever; the non-Realtime functions wait in game time, the Realtime ones in real time.
class KestroCoroutine {
 public:
  using Action = std::function<void()>;
  using RoutineFactory = std::function<engine::FrameTask()>;
  using Handle = engine::TaskHandle;
  using Owner = engine::Component;

  static Handle RunDelayed(Owner& owner, float delaySeconds, Action action);
  static Handle RunDelayedCoroutine(Owner& owner, float delaySeconds, RoutineFactory routine);
  static Handle RunRepeated(Owner& owner, float startDelay, float interval, Action action, int repeatCount);
  static Handle RunRepeatedCoroutine(Owner& owner, float startDelay, float interval, RoutineFactory routine,
                                     int repeatCount);
  static Handle RunAtTheEndOfTheFrame(Owner& owner, RoutineFactory routine);
  static Handle RunNextFrame(Owner& owner, RoutineFactory routine);
  static Handle RunNextFrame(Owner& owner, Action action);
  static Handle RunDelayedRealtime(Owner& owner, float delaySeconds, Action action);
  static Handle RunDelayedCoroutineRealtime(Owner& owner, float delaySeconds, RoutineFactory routine);
  static Handle RunRepeatedRealtime(Owner& owner, float startDelay, float interval, Action action, int repeatCount);
  static Handle RunRepeatedCoroutineRealtime(Owner& owner, float startDelay, float interval, RoutineFactory routine,
                                             int repeatCount);
};

}  // namespace pluxo
