/*
 * Starts routines on the current scene's task runner, while stopping and querying use the runner
 * stored in the handle, and so reach the right scene even after another becomes current.
 */
#include "engine/scene/task_scheduler.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

TaskHandle TaskScheduler::Run(FrameTask task, TaskSegment segment, Ref<Object> lifetime) {
  Scene* scene = Scene::Current();
  if (!scene) {
    Log::Error("TaskScheduler.Run: no scene");
    return {};
  }
  return scene->tasks().Start(std::move(task), segment, nullptr, lifetime);
}

void TaskScheduler::Kill(TaskHandle& handle) {
  if (handle.runner) handle.runner->Stop(handle);
  handle = {};
}

bool TaskScheduler::IsRunning(TaskHandle handle) { return handle.runner && handle.runner->IsRunning(handle); }

}  // namespace engine
