#pragma once

#include "engine/scene/ref.hpp"
#include "engine/tasks/frame_task.hpp"

namespace engine {

// Runs routines in the named update segments of the current scene's frame loop, with no
// owning component: per frame (after per-frame components) or per physics step. A routine
// given a `lifetime` object ends when that object is destroyed.
class TaskScheduler {
 public:
  static TaskHandle Run(FrameTask task, TaskSegment segment = TaskSegment::Frame, Ref<Object> lifetime = {});
  static void Kill(TaskHandle& handle);
  static bool IsRunning(TaskHandle handle);
};

}  // namespace engine
