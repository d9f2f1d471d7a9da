#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>

#include "engine/scene/scene_system.hpp"

namespace engine {
class Scene;
}

namespace pluxo {

// Hands results from SDK worker threads to the main thread: Post() from any thread, and the
// posted actions run at the end of the next frame of a scene that has this system. The lock
// guards only the hand-over list; the actions run outside it, on the main thread.
class MainThreadHandover : public engine::SceneSystem {
 public:
  using Action = std::function<void()>;
  using Clock = std::chrono::steady_clock;

  // Adds the system to `scene` unless it is there already.
  static MainThreadHandover& Install(engine::Scene& scene);
  static void Post(Action action);
  // Like Post, but the action waits for the end of the first frame at or after `due`.
  static void PostAt(Clock::time_point due, Action action);
  // Runs every action posted so far whose time has come, in order of time, then of posting;
  // main thread only. Actions they post wait for the next run.
  static void RunPending();

  void OnEndOfFrame(engine::Scene& scene) override;
};

}  // namespace pluxo
