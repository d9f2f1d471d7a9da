/*
 * Runs coroutines from a table of reusable slots. Start runs a task at once up to its first wait;
 * the frame loop's passes then resume those whose wait is over. Ending a task takes two steps:
 * Finish marks the slot and releases the owner, and Sweep later destroys the coroutine and frees
 * the slot. Handles carry the slot's generation, so one kept past its task's end does not match
 * the slot's next user.
 */
#include "engine/scene/task_runner.hpp"

#include "engine/core/assert.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/component.hpp"

namespace engine {

namespace {
// Frame times are sums of floats; a deadline counts as reached within this margin.
constexpr double TimeEpsilon = 1e-5;
}  // namespace

TaskRunner::~TaskRunner() {
  for (Slot& s : _slots)
    if (s.handle) s.handle.destroy();
}

TaskHandle TaskRunner::Start(FrameTask task, TaskSegment segment, Component* owner, Ref<Object> lifetime) {
  FrameTask::Handle h = task.Release();
  if (!h) return {};
  uint32_t index;
  if (!_free.empty()) {
    index = _free.back();
    _free.pop_back();
  } else {
    index = static_cast<uint32_t>(_slots.size());
    _slots.emplace_back();
  }
  Slot& s = _slots[index];
  s.handle = h;
  s.owner = owner;
  // Remembered separately because an absent lifetime and one whose object is gone both test false;
  // only the second may end the task.
  s.hasLifetime = static_cast<bool>(lifetime);
  s.lifetime = lifetime;
  s.segment = segment;
  s.live = true;
  s.stopped = false;
  s.running = false;
  h.promise().clock = &_time;
  h.promise().segment = segment;
  if (owner) ++owner->_taskCount;
  ++_running;
  // Built before Resume, which may grow _slots and leave s dangling. The task may already have
  // ended when the handle is returned.
  TaskHandle handle{this, index, s.generation};
  Resume(index);
  return handle;
}

void TaskRunner::Stop(TaskHandle handle) {
  if (handle.runner != this || handle.index >= _slots.size()) return;
  Slot& s = _slots[handle.index];
  // If slot 3 was freed and its generation went from 0 to 1, a handle still holding 0 is ignored
  // here and the new task goes on.
  if (!s.live || s.stopped || s.generation != handle.generation) return;
  Finish(handle.index);
}

bool TaskRunner::IsRunning(TaskHandle handle) const {
  if (handle.runner != this || handle.index >= _slots.size()) return false;
  const Slot& s = _slots[handle.index];
  return s.live && !s.stopped && s.generation == handle.generation;
}

void TaskRunner::StopOwnedBy(const Component& owner) {
  if (owner._taskCount == 0) return;
  for (uint32_t i = 0; i < _slots.size(); ++i)
    if (_slots[i].live && !_slots[i].stopped && _slots[i].owner == &owner) Finish(i);
}

void TaskRunner::StopAll() {
  for (uint32_t i = 0; i < _slots.size(); ++i)
    if (_slots[i].live && !_slots[i].stopped) Finish(i);
  Sweep();
}

// Marks the task ended. The coroutine frame is freed by Sweep, once nothing runs it.
void TaskRunner::Finish(uint32_t index) {
  Slot& s = _slots[index];
  s.stopped = true;
  if (s.owner) --s.owner->_taskCount;
  // Cleared now because the owner may be gone by the time Sweep frees the slot.
  s.owner = nullptr;
  --_running;
  _hasStopped = true;
}

bool TaskRunner::Ready(const Slot& s, Phase phase) const {
  if (!s.live || s.stopped || s.running) return false;
  // When tasks are nested, the innermost one holds the wait that decides.
  const FrameTask::promise_type& p = s.handle.promise().Innermost();
  const bool physicsSegment = s.segment == TaskSegment::PhysicsStep;
  switch (p.wait) {
    case TaskWait::Frame:
      // The comparison is strict: with p.frame at 10, the task stays suspended through step 10 and
      // resumes at step 11.
      if (physicsSegment) return phase == Phase::Physics && _time.physicsStepCount > p.frame;
      return phase == Phase::Frame && _time.frameCount > p.frame;
    case TaskWait::GameSeconds:
      if (physicsSegment) return phase == Phase::Physics && _time.fixedTime + TimeEpsilon >= p.until;
      // With until at 2.0, a time of 1.999995 is enough, while 1.99998 still falls short of the
      // margin.
      return phase == Phase::Frame && _time.time + TimeEpsilon >= p.until;
    case TaskWait::RealSeconds:
      return phase == (physicsSegment ? Phase::Physics : Phase::Frame) && _time.unscaledTime + TimeEpsilon >= p.until;
    case TaskWait::EndOfFrame:
      // Unlike the frame wait, this accepts the same frame: with p.frame at 10, the end of frame
      // 10 will do.
      return phase == Phase::EndOfFrame && _time.frameCount >= p.frame;
    case TaskWait::PhysicsStep:
      return phase == Phase::Physics && _time.physicsStepCount > p.frame;
    case TaskWait::None:
    case TaskWait::Nested:
      return false;
  }
  return false;
}

void TaskRunner::Resume(uint32_t index) {
  FrameTask::promise_type& inner = _slots[index].handle.promise().Innermost();
  FrameTask::Handle coroutine = FrameTask::Handle::from_promise(inner);
  PLUXO_ASSERT(!coroutine.done(), "A frame task is resumed after it ended");
  if (coroutine.done()) {
    Log::Error("A frame task is resumed after it ended; it is stopped instead");
    Finish(index);
    return;
  }
  _slots[index].running = true;
  inner.wait = TaskWait::None;
  coroutine.resume();
  Slot& s = _slots[index];  // the task may have started others and grown _slots
  s.running = false;
  // The handle is the outermost coroutine, so a nested one finishing does not end the task. A task
  // stopped during its own run is skipped, or its counts would drop twice.
  if (!s.stopped && s.handle.done()) Finish(index);
}

void TaskRunner::RunPhysicsStep() {
  for (uint32_t i = 0; i < _slots.size(); ++i) {
    Slot& s = _slots[i];
    if (s.live && !s.stopped && s.hasLifetime && !s.lifetime) {
      Finish(i);
      continue;
    }
    if (Ready(s, Phase::Physics)) Resume(i);
  }
  Sweep();
}

void TaskRunner::RunFrame(bool schedulerSegment) {
  for (uint32_t i = 0; i < _slots.size(); ++i) {
    Slot& s = _slots[i];
    // Finished slots have a null owner too, but the stopped and live checks below pass over them.
    if ((s.owner == nullptr) != schedulerSegment) continue;
    if (s.live && !s.stopped && s.hasLifetime && !s.lifetime) {
      Finish(i);
      continue;
    }
    if (Ready(s, Phase::Frame)) Resume(i);
  }
  Sweep();
}

void TaskRunner::RunEndOfFrame() {
  for (uint32_t i = 0; i < _slots.size(); ++i)
    if (Ready(_slots[i], Phase::EndOfFrame)) Resume(i);
  Sweep();
}

void TaskRunner::Sweep() {
  if (!_hasStopped) return;
  // Cleared before the loop so that a stop made by a destructor below sets it again for the next
  // sweep.
  _hasStopped = false;
  for (uint32_t i = 0; i < _slots.size(); ++i) {
    Slot& s = _slots[i];
    if (!s.live || !s.stopped) continue;
    if (s.running) {
      _hasStopped = true;  // freed after it returns
      continue;
    }
    // The slot is fully released before the coroutine is destroyed, since those destructors may
    // reuse it or grow _slots and invalidate s.
    FrameTask::Handle h = s.handle;
    s.handle = {};
    s.live = false;
    s.lifetime.reset();
    ++s.generation;
    _free.push_back(i);
    h.destroy();  // may run destructors that start or stop other tasks
  }
}

}  // namespace engine
