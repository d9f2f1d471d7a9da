#pragma once

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Scene;

// The enabled components of type T in each scene. A component joins the list of its own scene
// from OnEnable and leaves it from OnDisable and its destructor, so a system walks only these,
// whatever the size of the scene, and two scenes alive at once never see each other's members.
// A scene's list exists while it has a member.
template <class T>
class SceneRegistry {
  struct Members;

 public:
  // Where a component is registered.
  struct Slot {
    Members* members = nullptr;
  };

  // The scene's members in the order they joined; empty when it has none.
  static const std::vector<T*>& Of(const Scene& scene) {
    static const std::vector<T*> none;
    auto found = Lists().find(&scene);
    return found == Lists().end() ? none : found->second->items;
  }

  // Adding a registered component or removing an unregistered one does nothing.
  static void Add(T& component, Slot& slot) {
    if (slot.members) return;
    const Scene* scene = &component.scene();
    std::unique_ptr<Members>& members = Lists()[scene];
    if (!members) members = std::make_unique<Members>(Members{scene, {}});
    slot.members = members.get();
    members->items.push_back(&component);
  }
  static void Remove(T& component, Slot& slot) {
    Members* members = slot.members;
    if (!members) return;
    slot.members = nullptr;
    std::erase(members->items, &component);
    // Keyed by the scene kept with the list: the component's scene may already be going away.
    if (members->items.empty()) Lists().erase(members->scene);
  }

 private:
  struct Members {
    const Scene* scene;
    std::vector<T*> items;
  };

  static std::unordered_map<const Scene*, std::unique_ptr<Members>>& Lists() {
    static std::unordered_map<const Scene*, std::unique_ptr<Members>> lists;
    return lists;
  }
};

}  // namespace engine
