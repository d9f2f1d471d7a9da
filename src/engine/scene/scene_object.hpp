#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/object_tag.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

// A node of the scene graph: a name, a tag, a layer, an active flag, a transform and components.
// Created and destroyed only through its Scene.
class SceneObject final : public Object {
 public:
  static constexpr int LayerCount = 32;

  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  std::string name;
  ObjectTag tag{*this};

  Scene& scene() const { return *_scene; }
  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }

  int layer() const { return _layer; }
  // Layers are 0-31; other values are logged and ignored.
  void SetLayer(int layer);
  bool CompareTag(std::string_view t) const { return tag == t; }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    AttachComponent(std::move(owned));
    return ref;
  }
  Component& AttachComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = As<T>(*c); t && !c->IsDestroyed()) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components)
      if (auto* t = As<T>(*c); t && !c->IsDestroyed()) out.push_back(t);
  }
  // This object and its descendants, depth-first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  // Calls `f(T&)` for each, in the same order, walking in place: nothing is collected. `f` must
  // not add or remove objects of this subtree.
  template <class T, class F>
  void ForEachComponentInChildren(F&& f, bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // This object and its ancestors.
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

 private:
  friend class Scene;
  // `c` as a T, or null: a type with no subclasses is told by its type alone, which costs far
  // less than a cast through the hierarchy.
  template <class T>
  static T* As(Component& c) {
    if constexpr (std::is_final_v<T>)
      return typeid(c) == typeid(T) ? static_cast<T*>(&c) : nullptr;
    else
      return dynamic_cast<T*>(&c);
  }

  Scene* _scene;
  Transform _transform;
  std::vector<std::unique_ptr<Component>> _components;
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _constructing = false;
  size_t _sceneIndex = 0;
  // Marks of the scene's last ordering walk over tagged objects: on the way to one, or one.
  mutable uint64_t _onWalkPath = 0;
  mutable uint64_t _walkTarget = 0;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject().GetComponent<T>();
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  // An inactive object ends the search of its whole branch; its children are not looked at either.
  if (!includeInactive && !_activeInHierarchy) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : _transform.children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T, class F>
void SceneObject::ForEachComponentInChildren(F&& f, bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return;
  for (auto& c : _components)
    if (auto* t = As<T>(*c); t && !c->IsDestroyed()) f(*t);
  for (Transform* child : _transform.children()) child->gameObject().ForEachComponentInChildren<T>(f, includeInactive);
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  ForEachComponentInChildren<T>([&out](T& t) { out.push_back(&t); }, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  // Starts at this object and climbs to the root. Unlike the downward searches it does not check
  // activity, so a component on an inactive ancestor can be returned.
  for (const Transform* t = &_transform; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace engine
