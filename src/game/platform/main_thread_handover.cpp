/*
 * One list serves the whole process, not one per scene: whichever scene with this system first
 * ends a frame runs everything posted by then.
 */
#include "game/platform/main_thread_handover.hpp"

#include <utility>

#include "engine/scene/scene.hpp"

namespace pluxo {

namespace {

std::mutex& PendingMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<MainThreadHandover::Action>& Pending() {
  static std::vector<MainThreadHandover::Action> pending;
  return pending;
}

}  // namespace

MainThreadHandover& MainThreadHandover::Install(engine::Scene& scene) {
  if (auto* existing = scene.GetSystem<MainThreadHandover>()) return *existing;
  return scene.AddSystem<MainThreadHandover>();
}

void MainThreadHandover::Post(Action action) {
  std::lock_guard lock(PendingMutex());
  Pending().push_back(std::move(action));
}

void MainThreadHandover::RunPending() {
  std::vector<Action> taken;
  {
    std::lock_guard lock(PendingMutex());
    // Swapping leaves an empty list behind, so an action may itself call Post; what it adds waits
    // for the next RunPending.
    taken.swap(Pending());
  }
  for (auto& action : taken) action();
}

void MainThreadHandover::OnEndOfFrame(engine::Scene& /*scene*/) { RunPending(); }

}  // namespace pluxo
