#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/scene_system.hpp"
#include "engine/scene/tag_index.hpp"
#include "engine/scene/task_runner.hpp"

namespace engine {

// Owns the scene objects, their components and the scene's systems, and runs the frame loop:
//   1. input and application events        4. per-frame components, scheduler tasks, frame tasks, tweens
//   2. physics steps                        5. rendering
//   3. first runs (Start)                   6. end-of-frame tasks, deferred destruction
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene whose frame, application event or teardown is running; outside those, the scene
  // most recently created and still alive. Game code reaches the engine through it.
  static Scene* Current();

  Time time;

  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Deferred to the end of the frame; handles read as absent at once.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  void DestroyImmediateAll();

  // While a construction scope is open, new components are not yet woken: a template can
  // set fields and resolve references first. Closing the outermost scope wakes them all.
  void BeginConstruction();
  void EndConstruction();

  // Look-ups of active objects. Names and tags are compared exactly; what is found comes in the
  // order of a depth-first, pre-order walk from the roots. Tags are looked up in the scene's tag
  // index, so their cost follows the objects so tagged and their places, not the scene's size.
  SceneObject* Find(std::string_view name) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  // The same into `out` (cleared first), which keeps its storage from call to call.
  void FindObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Transform* root : _roots)
      if (T* t = root->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Transform* root : _roots) root->gameObject().GetComponentsInChildren(out, includeInactive);
    return out;
  }
  const ChildList& roots() const { return _roots; }
  size_t objectCount() const { return _objects.size(); }

  // Systems, owned by the scene and called in the order they were added.
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    _systems.push_back({std::type_index(typeid(T)), std::move(owned)});
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    for (auto& s : _systems)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
    return nullptr;
  }

  TaskRunner& tasks() { return _tasks; }

  // Runs one frame of `realDeltaSeconds` of real time.
  void RunFrame(float realDeltaSeconds);
  // Wall time the last frame spent simulating: physics steps, first runs, per-frame components,
  // tasks and the systems' OnUpdate (tweens); not input, rendering or the end of the frame.
  double simulationWallSeconds() const { return _simulationWallSeconds; }
  void SendApplicationFocus(bool hasFocus);
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  void RequestQuit() { _quitRequested = true; }
  bool quitRequested() const { return _quitRequested; }

 private:
  friend class SceneObject;
  friend class Transform;
  friend class Component;

  void OnComponentAttached(Component& c);
  void WakeAndEnable(Component& c);
  void Disable(Component& c);
  void RefreshActive(SceneObject& o);
  void MarkSubtreeDestroyed(SceneObject& o);
  void FreeSubtree(SceneObject& o);
  void ReleaseSubtree(SceneObject& o);
  void DetachAll(const std::vector<SceneObject*>& leaving);
  void FreeObject(SceneObject& o);
  void FreeComponent(Component& c);
  void RunPhysicsSteps();
  void RunStarts();
  void RunDeferredDestruction();
  void CompactLive();
  void RootAdded(Transform& t);
  void RootRemoved(Transform& t);
  // The active objects tagged `tag`, into `out`, as the depth-first walk meets them; the first
  // alone when `firstOnly`.
  void CollectTagged(std::string_view tag, bool firstOnly, std::vector<SceneObject*>& out) const;
  static void CollectMarked(const ChildList& level, uint64_t mark, size_t count, std::vector<SceneObject*>& out);

  // Components in the order they became live, with holes where some left (closed at the frame's
  // end). Each component keeps its place in a list in the member `place` names.
  struct LiveList {
    std::vector<Component*> items;
    size_t holes = 0;
    size_t firstHole = SIZE_MAX;  // those before it keep their places when the holes close
  };
  using Place = uint32_t Component::*;
  static void Join(LiveList& list, Component& c, Place place);
  static void Leave(LiveList& list, Component& c, Place place);
  static void Compact(LiveList& list, Place place);
  // Calls `f` on the started components of `list`, those made live meanwhile included.
  template <class F>
  static void ForEachStarted(LiveList& list, F&& f);
  // Calls `f` on every component of `list`, started or not.
  template <class F>
  static void ForEachLive(LiveList& list, F&& f);

  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<SceneSystem> system;
  };

  TagIndex _tags;  // outlives the objects it lists
  std::vector<std::unique_ptr<SceneObject>> _objects;
  ChildList _roots;
  LiveList _live;
  // The live components whose type has an Update, or a FixedUpdate: the frame's loops touch no other.
  LiveList _updaters;
  LiveList _fixedUpdaters;
  std::vector<Ref<Component>> _pendingStart;
  std::vector<SceneObject*> _pendingDestroy;
  std::vector<Component*> _pendingComponentDestroy;
  std::vector<SceneObject*> _constructed;
  int _constructionDepth = 0;
  std::vector<SystemEntry> _systems;
  TaskRunner _tasks{time};
  double _fixedAccumulator = 0;
  double _simulationWallSeconds = 0;
  bool _quitRequested = false;
  bool _tearingDown = false;
  bool _inFrame = false;
  mutable uint64_t _walkMark = 0;                  // grows with each ordering walk over tagged objects
  mutable std::vector<SceneObject*> _firstTagged;  // FindWithTag's room, kept from call to call
  // Live scenes in creation order, linked through the scenes themselves.
  Scene* _older = nullptr;
  Scene* _newer = nullptr;
};

}  // namespace engine
