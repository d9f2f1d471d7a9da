#include "game/platform/main_thread_handover.hpp"

#include <utility>
#include <vector>

#include "engine/scene/scene.hpp"

namespace pluxo {

namespace {

std::mutex& PendingMutex() {
  static std::mutex mutex;
  return mutex;
}

// By due time; actions due at the same time keep the order they were posted in.
std::multimap<MainThreadHandover::Clock::time_point, MainThreadHandover::Action>& Pending() {
  static std::multimap<MainThreadHandover::Clock::time_point, MainThreadHandover::Action> pending;
  return pending;
}

}  // namespace

MainThreadHandover& MainThreadHandover::Install(engine::Scene& scene) {
  if (auto* existing = scene.GetSystem<MainThreadHandover>()) return *existing;
  return scene.AddSystem<MainThreadHandover>();
}

void MainThreadHandover::Post(Action action) {
  std::lock_guard lock(PendingMutex());
  // The clock is read under the lock, so actions posted now keep the order of their posting.
  Pending().emplace(Clock::now(), std::move(action));
}

void MainThreadHandover::PostAt(Clock::time_point due, Action action) {
  std::lock_guard lock(PendingMutex());
  Pending().emplace(due, std::move(action));
}

void MainThreadHandover::RunPending() {
  std::vector<Action> taken;
  {
    std::lock_guard lock(PendingMutex());
    auto& pending = Pending();
    const auto end = pending.upper_bound(Clock::now());
    for (auto it = pending.begin(); it != end; ++it) taken.push_back(std::move(it->second));
    pending.erase(pending.begin(), end);
  }
  for (auto& action : taken) action();
}

void MainThreadHandover::OnEndOfFrame(engine::Scene& /*scene*/) { RunPending(); }

}  // namespace pluxo
