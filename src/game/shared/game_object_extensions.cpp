/*
 * Walks and edits scene subtrees, and clones components through the component registry. The
 * searches share one liveness test, and a destroyed object hides its whole subtree from them.
 * Copying a component goes through the registered type's field list, and adding a copy first
 * creates and attaches a new component, then hands it to the same copying code.
 */
#include "game/shared/game_object_extensions.hpp"

#include <deque>
#include <exception>
#include <string>
#include <typeinfo>

#include "engine/assets/component_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"

namespace pluxo {

using engine::Component;
using engine::SceneObject;
using engine::Transform;

namespace {

bool Alive(const Transform& t) { return !t.gameObject().IsDestroyed(); }

// Appends to the caller's list, so one vector serves the whole recursion. The parent itself is not
// tested; a match is added before its own descendants are visited, and the walk goes on below it.
void CollectTagged(const Transform& parent, std::string_view tag, std::vector<SceneObject*>& out) {
  for (Transform* child : parent.children()) {
    if (!Alive(*child)) continue;
    if (child->gameObject().CompareTag(tag)) out.push_back(&child->gameObject());
    CollectTagged(*child, tag, out);
  }
}

void CollectChildren(const Transform& parent, bool recursive, std::vector<Transform*>& out) {
  for (Transform* child : parent.children()) {
    if (!Alive(*child)) continue;
    out.push_back(child);
    if (recursive) CollectChildren(*child, true, out);
  }
}

}  // namespace

Transform* GameObjectExtensions::FindRecursive(Transform& root, std::string_view name) {
  // The queue gives level order: if the root has children A and B, and A has a child named like B,
  // a search for that name returns B. Among equals at one depth the earlier child wins.
  std::deque<Transform*> queue{&root};
  while (!queue.empty()) {
    Transform* t = queue.front();
    queue.pop_front();
    if (!Alive(*t)) continue;
    if (t->gameObject().name == name) return t;
    queue.insert(queue.end(), t->children().begin(), t->children().end());
  }
  return nullptr;
}

std::vector<SceneObject*> GameObjectExtensions::FindObjectsWithTag(Transform& root, std::string_view tag) {
  std::vector<SceneObject*> found;
  CollectTagged(root, tag, found);
  return found;
}

std::vector<Transform*> GameObjectExtensions::GetAllChildren(Transform& root, bool recursive) {
  std::vector<Transform*> children;
  CollectChildren(root, recursive, children);
  return children;
}

void GameObjectExtensions::DestroyAllChildren(Transform& root, bool recursive) {
  // Destruction callbacks may reshape the tree, so work on a snapshot of handles.
  std::vector<engine::Ref<Transform>> children(root.children().begin(), root.children().end());
  // An earlier destruction may already have removed a later child, so a handle that yields null is
  // skipped.
  for (auto& handle : children) {
    Transform* child = handle.get();
    if (!child) continue;
    if (recursive) DestroyAllChildren(*child, true);
    child->gameObject().scene().Destroy(child->gameObject());
  }
}

Component* GameObjectExtensions::GetCopyOf(Component& component, const Component& other) {
  // The exact runtime types must agree, because the field copiers are looked up for one type and
  // then applied to both objects. A base and its derived class do not match.
  if (typeid(component) != typeid(other)) return nullptr;
  if (&component == &other) return &component;
  const engine::ComponentType* type = engine::ComponentRegistry::Instance().FindFor(component);
  if (!type) {
    engine::Log::Warning(std::string("[GameObjectExtensions] GetCopyOf: ") + typeid(component).name() +
                         " is not in the component registry; nothing copied");
    return nullptr;
  }
  for (const engine::FieldInfo& field : type->fields) {
    if (!field.copy) continue;
    // A field whose copier throws is logged and keeps the loop going, so a returned component may
    // be only partly copied.
    try {
      field.copy(component, other);
    } catch (const std::exception& e) {
      engine::Log::Warning("[GameObjectExtensions] GetCopyOf: skipped " + type->name + "." + field.name + ": " +
                           e.what());
    }
  }
  return &component;
}

Component* GameObjectExtensions::AddComponentWithCopy(SceneObject& object, const Component& toAdd) {
  const engine::ComponentType* type = engine::ComponentRegistry::Instance().FindFor(toAdd);
  if (!type || !type->create) {
    engine::Log::Warning(std::string("[GameObjectExtensions] AddComponentWithCopy: ") + typeid(toAdd).name() +
                         " is not in the component registry; nothing added");
    return nullptr;
  }
  // The component is attached before its fields are filled, so code that runs on attaching sees
  // its initial values and not those of the source.
  Component& added = object.AttachComponent(type->create());
  return GetCopyOf(added, toAdd);
}

}  // namespace pluxo
