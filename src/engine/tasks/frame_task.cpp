/*
 * Suspends frame tasks by noting in their promise what they wait for, and passes control between a
 * task and one it awaits. The awaitables set a TaskWait kind plus a count or deadline read from
 * the clock; with no clock that value stays as it was. A nested task starts at once on its
 * parent's clock and segment, and the parent's `nested` link leads Innermost() to it until it
 * ends.
 */
#include "engine/tasks/frame_task.hpp"

#include <exception>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {

void FrameTask::promise_type::unhandled_exception() {
  failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Frame task failed: ") + e.what());
  } catch (...) {
    Log::Error("Frame task failed with an unknown exception");
  }
}

bool FrameTask::NestedAwaiter::await_suspend(Handle parentHandle) {
  parent = parentHandle;
  promise_type& p = parent.promise();
  promise_type& child = task.handle().promise();
  // Copied before the child first runs, because its first wait already reads them.
  child.clock = p.clock;
  child.segment = p.segment;
  p.nested = &child;
  p.wait = TaskWait::Nested;
  task.handle().resume();
  if (task.handle().done()) {
    p.nested = nullptr;
    p.wait = TaskWait::None;
    // The child ended without suspending, when it had no continuation to resume, so the parent
    // goes straight on.
    return false;
  }
  // From now on the child resumes its parent when it ends.
  child.continuation = parent;
  return true;
}

void FrameTask::NestedAwaiter::await_resume() {
  // `parent` is empty when the awaited task was already done and await_suspend was skipped.
  if (parent) {
    parent.promise().nested = nullptr;
    parent.promise().wait = TaskWait::None;
  }
}

void NextFrame::await_suspend(FrameTask::Handle h) const {
  auto& p = h.promise();
  p.wait = TaskWait::Frame;
  if (const Time* t = p.clock) p.frame = p.segment == TaskSegment::Frame ? t->frameCount : t->physicsStepCount;
}

void WaitSeconds::await_suspend(FrameTask::Handle h) const {
  auto& p = h.promise();
  p.wait = TaskWait::GameSeconds;
  if (const Time* t = p.clock) p.until = (p.segment == TaskSegment::Frame ? t->time : t->fixedTime) + seconds;
}

void WaitRealSeconds::await_suspend(FrameTask::Handle h) const {
  auto& p = h.promise();
  p.wait = TaskWait::RealSeconds;
  if (const Time* t = p.clock) p.until = t->unscaledTime + seconds;
}

void WaitEndOfFrame::await_suspend(FrameTask::Handle h) const {
  auto& p = h.promise();
  p.wait = TaskWait::EndOfFrame;
  if (const Time* t = p.clock) p.frame = t->frameCount;
}

void WaitPhysicsStep::await_suspend(FrameTask::Handle h) const {
  auto& p = h.promise();
  p.wait = TaskWait::PhysicsStep;
  if (const Time* t = p.clock) p.frame = t->physicsStepCount;
}

}  // namespace engine
