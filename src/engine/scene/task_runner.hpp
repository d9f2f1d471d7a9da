#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/scene/ref.hpp"
#include "engine/tasks/frame_task.hpp"

namespace engine {

class Component;

// Runs the frame tasks of one scene: tasks owned by a component, and the task scheduler's
// tasks in its per-frame and physics-step segments. A stopped task is never resumed again;
// its coroutine frame is freed as soon as it is not running.
class TaskRunner {
 public:
  explicit TaskRunner(const Time& time) : _time(time) {}
  ~TaskRunner();
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  // `owner` ends the task when its object is deactivated or it is destroyed (not when it is
  // disabled); `lifetime` only when destroyed.
  TaskHandle Start(FrameTask task, TaskSegment segment, Component* owner, Ref<Object> lifetime = {});
  void Stop(TaskHandle handle);
  bool IsRunning(TaskHandle handle) const;
  void StopOwnedBy(const Component& owner);
  void StopAll();

  // Frame-loop entry points.
  void RunPhysicsStep();
  void RunFrame(bool schedulerSegment);
  void RunEndOfFrame();

  size_t runningCount() const { return _running; }
  const Time& time() const { return _time; }

 private:
  struct Slot {
    FrameTask::Handle handle{};
    Component* owner = nullptr;
    Ref<Object> lifetime;
    bool hasLifetime = false;
    TaskSegment segment = TaskSegment::Frame;
    uint32_t generation = 0;
    bool live = false;
    bool stopped = false;
    bool running = false;
  };
  enum class Phase : uint8_t { Physics, Frame, EndOfFrame };

  bool Ready(const Slot& slot, Phase phase) const;
  void Resume(uint32_t index);
  void Finish(uint32_t index);
  void Sweep();

  const Time& _time;
  std::vector<Slot> _slots;
  std::vector<uint32_t> _free;
  size_t _running = 0;
  bool _hasStopped = false;
};

}  // namespace engine
