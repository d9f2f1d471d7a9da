#pragma once

namespace engine {

class Scene;

// A service of the scene that the frame loop calls at its points of the frame:
// input, physics, tweens, rendering. Systems run in the order they were added.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // 1. Input and application events.
  virtual void OnFrameBegin(Scene& /*scene*/) {}
  // 2. After the physics-step components and tasks: step the world and report contacts.
  virtual void OnPhysicsStep(Scene& /*scene*/, float /*stepSeconds*/) {}
  // 4. After per-frame components and tasks (tweens).
  virtual void OnUpdate(Scene& /*scene*/) {}
  // 5. Drawing.
  virtual void OnRender(Scene& /*scene*/) {}
  // 6. After end-of-frame tasks, before deferred destruction.
  virtual void OnEndOfFrame(Scene& /*scene*/) {}
};

}  // namespace engine
