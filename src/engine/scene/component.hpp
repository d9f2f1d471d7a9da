#pragma once

#include <cstdint>

#include "engine/scene/object.hpp"
#include "engine/tasks/frame_task.hpp"

namespace engine {

class Collider;
class Scene;
class SceneObject;
class Transform;

// Base of everything attached to a scene object. The scene calls the hooks in the order
// of the frame loop; a component runs its per-frame and physics-step hooks only while it
// is enabled, its object is active in the hierarchy, and its first run (Start) has happened.
class Component : public Object {
 public:
  ~Component() override = default;

  SceneObject& gameObject() const { return *_object; }
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return _live; }

  template <class T>
  T* GetComponent() const;

  // Starts a frame task owned by this component (while it is live, or inside its Awake); it
  // runs to its first wait inside this call, and ends when stopped, or when this component is
  // disabled, deactivated or destroyed.
  TaskHandle StartTask(FrameTask task);
  void StopTask(TaskHandle& handle);
  void StopAllTasks();

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // Left as they are, these two tell the scene that the type has no per-frame or physics-step
  // work, and the scene stops calling them.
  virtual void Update() { _hasUpdate = false; }
  virtual void FixedUpdate() { _hasFixedUpdate = false; }
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // The object's layer changed.
  virtual void OnLayerChanged() {}
  // Physics callbacks, after the step.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(Collider& /*other*/) {}

 private:
  friend class Scene;
  friend class SceneObject;
  friend class TaskRunner;

  SceneObject* _object = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _live = false;
  bool _waking = false;  // inside Awake: tasks may start and go on once the component is live
  bool _hasUpdate = true;
  bool _hasFixedUpdate = true;
  // Places in the scene's lists of live components, of those with an Update and with a FixedUpdate.
  static constexpr uint32_t NotListed = UINT32_MAX;
  uint32_t _liveIndex = NotListed;
  uint32_t _updateIndex = NotListed;
  uint32_t _fixedUpdateIndex = NotListed;
  uint32_t _taskCount = 0;
};

}  // namespace engine
