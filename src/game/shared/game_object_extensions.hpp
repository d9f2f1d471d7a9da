#pragma once

#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace pluxo {

// Searches and edits of a scene-object subtree. "Children" never include the root itself;
// inactive objects are included, objects already destroyed (awaiting the end of the frame) are not.
class GameObjectExtensions {
 public:
  // Breadth-first from `root` itself: the first transform whose object is named `name` exactly.
  static engine::Transform* FindRecursive(engine::Transform& root, std::string_view name);
  // Depth-first, pre-order, in child order: every descendant tagged `tag`.
  static std::vector<engine::SceneObject*> FindObjectsWithTag(engine::Transform& root, std::string_view tag);
  // Pre-order: the children, and with `recursive` all their descendants.
  static std::vector<engine::Transform*> GetAllChildren(engine::Transform& root, bool recursive);
  // Destroys every child of `root`; with `recursive` each child's own children go first.
  static void DestroyAllChildren(engine::Transform& root, bool recursive);

  // When both are of exactly the same type, copies every registered field and property of
  // that type from `other` into `component` and returns `component`; nullptr otherwise
  // (different types, or a type unknown to the component registry, which is logged).
  static engine::Component* GetCopyOf(engine::Component& component, const engine::Component& other);
  template <class T>
  requires std::is_base_of_v<engine::Component, T>
  static T* GetCopyOf(T& component, const engine::Component& other) {
    return static_cast<T*>(GetCopyOf(static_cast<engine::Component&>(component), other));
  }

  // Adds to `object` a new component of the same type as `toAdd` and copies `toAdd` into it.
  // nullptr (logged) when the type is unknown to the component registry.
  static engine::Component* AddComponentWithCopy(engine::SceneObject& object, const engine::Component& toAdd);
  template <class T>
  requires std::is_base_of_v<engine::Component, T>
  static T* AddComponentWithCopy(engine::SceneObject& object, const T& toAdd) {
    return dynamic_cast<T*>(AddComponentWithCopy(object, static_cast<const engine::Component&>(toAdd)));
  }
};

}  // namespace pluxo
