/*
 * Schedules work on a component by turning each request into a coroutine that the owner starts.
 * Every public function packs its callable into a work item, picks one of four coroutines
 * (delayed, repeated, next frame, end of frame) and returns the handle from the owner. Game-time
 * and real-time variants share the same coroutines and differ only in the clock passed in. An
 * empty callable is logged at the call, yet the task still starts and waits as usual.
 */
#include "game/shared/kestro_coroutine.hpp"

#include <string>
#include <utility>

#include "engine/core/log.hpp"

namespace pluxo {

using engine::FrameTask;

namespace {

enum class Clock { Game, Real };

// A work item: an action to invoke, or a routine to start and wait for.
struct WorkItem {
  // At most one of the two is set; the coroutines that take both test the routine first.
  KestroCoroutine::Action action;
  KestroCoroutine::RoutineFactory routine;
};

// Waits on the chosen clock without allocating a nested task.
struct ClockWait {
  Clock clock;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameTask::Handle h) const {
    // The engine awaiter is a temporary that is gone when this call returns; only its suspend step
    // is used, as the ready check and resume step are the ones defined here.
    if (clock == Clock::Real)
      engine::WaitRealSeconds{seconds}.await_suspend(h);
    else
      engine::WaitSeconds{seconds}.await_suspend(h);
  }
  void await_resume() const noexcept {}
};

// The item is taken by value so that it lives in the coroutine frame. A reference would dangle
// after the first suspension, and a routine's captures must last until the awaited task ends.
FrameTask Delayed(Clock clock, float delaySeconds, WorkItem item) {
  if (delaySeconds > 0) co_await ClockWait{clock, delaySeconds};
  if (item.routine)
    co_await item.routine();
  else if (item.action)
    item.action();
}

// With startDelay 1, interval 2 and repeatCount 3, quick actions run at about 1, 3 and 5 seconds,
// and the task ends at about 7, since the interval is also waited after the last run. The interval
// counts from the end of a run, so a long routine pushes later runs back. A count of 0 runs
// nothing but still waits out the start delay.
FrameTask Repeated(Clock clock, float startDelay, float interval, WorkItem item, int repeatCount) {
  if (startDelay > 0) co_await ClockWait{clock, startDelay};
  const bool forever = repeatCount < 0;
  for (int i = 0; forever || i < repeatCount; ++i) {
    if (item.routine)
      co_await item.routine();
    else if (item.action)
      item.action();
    // A finite count without an interval does not pause between runs: plain actions all happen in
    // one go.
    if (interval > 0)
      co_await ClockWait{clock, interval};
    else if (forever)
      co_await engine::NextFrame{};  // forever mode without an interval still yields a frame between runs
  }
}

// Unlike a delay of 0, this gives up the current frame before the work runs.
FrameTask NextFrameThen(WorkItem item) {
  co_await engine::NextFrame{};
  if (item.routine)
    co_await item.routine();
  else if (item.action)
    item.action();
}

FrameTask EndOfFrameThen(WorkItem item) {
  co_await engine::WaitEndOfFrame{};
  if (item.routine) co_await item.routine();
}

void LogEmptyWorkItem(const char* kind) {
  engine::Log::Warning(std::string("[KestroCoroutine] Given an empty ") + kind + "; nothing will run");
}

// The overload taken decides which half of the item is filled; the other stays empty.
WorkItem Of(KestroCoroutine::Action a) {
  if (!a) LogEmptyWorkItem("action");
  return {std::move(a), {}};
}
WorkItem Of(KestroCoroutine::RoutineFactory r) {
  if (!r) LogEmptyWorkItem("routine factory");
  return {{}, std::move(r)};
}

}  // namespace

KestroCoroutine::Handle KestroCoroutine::RunDelayed(Owner& owner, float delaySeconds, Action action) {
  return owner.StartTask(Delayed(Clock::Game, delaySeconds, Of(std::move(action))));
}

KestroCoroutine::Handle KestroCoroutine::RunDelayedCoroutine(Owner& owner, float delaySeconds, RoutineFactory routine) {
  return owner.StartTask(Delayed(Clock::Game, delaySeconds, Of(std::move(routine))));
}

KestroCoroutine::Handle KestroCoroutine::RunRepeated(Owner& owner, float startDelay, float interval, Action action,
                                                     int repeatCount) {
  return owner.StartTask(Repeated(Clock::Game, startDelay, interval, Of(std::move(action)), repeatCount));
}

KestroCoroutine::Handle KestroCoroutine::RunRepeatedCoroutine(Owner& owner, float startDelay, float interval,
                                                              RoutineFactory routine, int repeatCount) {
  return owner.StartTask(Repeated(Clock::Game, startDelay, interval, Of(std::move(routine)), repeatCount));
}

KestroCoroutine::Handle KestroCoroutine::RunAtTheEndOfTheFrame(Owner& owner, RoutineFactory routine) {
  return owner.StartTask(EndOfFrameThen(Of(std::move(routine))));
}

// A lambda that returns a FrameTask converts to both Action and RoutineFactory, so callers must
// name the RoutineFactory type to choose this overload.
KestroCoroutine::Handle KestroCoroutine::RunNextFrame(Owner& owner, RoutineFactory routine) {
  return owner.StartTask(NextFrameThen(Of(std::move(routine))));
}

KestroCoroutine::Handle KestroCoroutine::RunNextFrame(Owner& owner, Action action) {
  return owner.StartTask(NextFrameThen(Of(std::move(action))));
}

KestroCoroutine::Handle KestroCoroutine::RunDelayedRealtime(Owner& owner, float delaySeconds, Action action) {
  return owner.StartTask(Delayed(Clock::Real, delaySeconds, Of(std::move(action))));
}

KestroCoroutine::Handle KestroCoroutine::RunDelayedCoroutineRealtime(Owner& owner, float delaySeconds,
                                                                     RoutineFactory routine) {
  return owner.StartTask(Delayed(Clock::Real, delaySeconds, Of(std::move(routine))));
}

KestroCoroutine::Handle KestroCoroutine::RunRepeatedRealtime(Owner& owner, float startDelay, float interval,
                                                             Action action, int repeatCount) {
  return owner.StartTask(Repeated(Clock::Real, startDelay, interval, Of(std::move(action)), repeatCount));
}

KestroCoroutine::Handle KestroCoroutine::RunRepeatedCoroutineRealtime(Owner& owner, float startDelay, float interval,
                                                                      RoutineFactory routine, int repeatCount) {
  return owner.StartTask(Repeated(Clock::Real, startDelay, interval, Of(std::move(routine)), repeatCount));
}

}  // namespace pluxo
