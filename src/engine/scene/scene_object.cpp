/*
 * Carries out changes to a scene object, and the component calls that need the full scene type.
 * The setters skip a value that is already set, store a new one, and only then tell the components
 * or the scene. A new component is owned by its object, while waking and disabling are left to the
 * scene and tasks to its runner.
 */
#include "engine/scene/scene_object.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), _scene(&scene), _transform(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer >= LayerCount) {
    Log::Warning("Layer " + std::to_string(layer) + " of '" + name + "' is outside 0-31; kept " +
                 std::to_string(_layer));
    return;
  }
  if (layer == _layer) return;
  _layer = layer;
  // An index stays valid if a handler adds a component and the vector grows, where an iterator
  // would not.
  for (size_t i = 0; i < _components.size(); ++i) _components[i]->OnLayerChanged();
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active || IsDestroyed()) return;
  _activeSelf = active;
  _scene->RefreshActive(*this);
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c._object = this;
  if (IsDestroyed()) c.MarkDestroyed();  // a component added to a doomed object reads absent at once
  // Moving the pointer leaves the component itself in place, so c remains usable for the call to
  // the scene.
  _components.push_back(std::move(component));
  _scene->OnComponentAttached(c);
  return c;
}

Transform& Component::transform() const { return _object->transform(); }

Scene& Component::scene() const { return _object->scene(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled || IsDestroyed()) return;
  _enabled = enabled;
  if (enabled)
    scene().WakeAndEnable(*this);
  else
    scene().Disable(*this);
}

TaskHandle Component::StartTask(FrameTask task) {
  // A disabled component of an active object may run tasks; an inactive object's may not.
  if (IsDestroyed() || !_awoken || !_object->activeInHierarchy()) {
    Log::Warning("Task not started: '" + _object->name + "' is inactive or its component is destroyed");
    return {};
  }
  return scene().tasks().Start(std::move(task), TaskSegment::Frame, this);
}

void Component::StopTask(TaskHandle& handle) {
  if (handle.runner) handle.runner->Stop(handle);
  // The caller's handle is emptied even if the task had already ended.
  handle = {};
}

void Component::StopAllTasks() { scene().tasks().StopOwnedBy(*this); }

}  // namespace engine
