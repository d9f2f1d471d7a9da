#pragma once

#include <functional>
#include <mutex>
#include <vector>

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

  // Adds the system to `scene` unless it is there already.
  static MainThreadHandover& Install(engine::Scene& scene);
  static void Post(Action action);
  // Runs every action posted so far, in order; main thread only.
  static void RunPending();

  void OnEndOfFrame(engine::Scene& scene) override;
};

}  // namespace pluxo
