#include "engine/scene/scene.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/core/assert.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/destroy_batch.hpp"

namespace engine {

namespace {

Scene* g_newest = nullptr;   // the most recently created live scene
Scene* g_running = nullptr;  // the scene whose frame, event or teardown is running

// Makes a scene the current one while its own code runs; nests when a callback runs another scene.
class RunningScene {
 public:
  // The previous scene is kept here, so guards must end in reverse order: when a callback of A
  // runs B, g_running is B until B's guard ends, then A again.
  explicit RunningScene(Scene& scene) : _previous(std::exchange(g_running, &scene)) {}
  ~RunningScene() { g_running = _previous; }
  RunningScene(const RunningScene&) = delete;
  RunningScene& operator=(const RunningScene&) = delete;

 private:
  Scene* _previous;
};

}  // namespace

Scene::Scene() : _older(g_newest) {
  if (_older) _older->_newer = this;
  g_newest = this;
}

Scene::~Scene() {
  {
    RunningScene running(*this);
    // Objects go first, while tasks and systems still exist for their OnDisable and OnDestroy, and
    // the guard makes Current() return this scene in those callbacks.
    DestroyImmediateAll();
    _tasks.StopAll();
    _systems.clear();
  }
  // With A, B and C created in that order, destroying B links A and C and leaves C the newest;
  // destroying C makes B the newest.
  if (_older) _older->_newer = _newer;
  if (_newer)
    _newer->_older = _older;
  else
    g_newest = _older;
}

Scene* Scene::Current() { return g_running ? g_running : g_newest; }

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  PLUXO_ASSERT(!parent || &parent->gameObject().scene() == this, "A parent from another scene");
  if (parent && &parent->gameObject().scene() != this) {
    Log::Error("Cannot create '" + name + "' under an object of another scene; it is made a root");
    parent = nullptr;
  }
  auto owned = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& o = *owned;
  o._sceneIndex = _objects.size();
  _objects.push_back(std::move(owned));
  if (parent) {
    o._transform._parent = parent;
    parent->_children.PushBack(&o._transform);
  } else {
    _roots.PushBack(&o._transform);
  }
  o._activeInHierarchy = o._activeSelf && (!parent || parent->gameObject()._activeInHierarchy);
  if (o._activeInHierarchy) _tags.Add(o);
  if (_constructionDepth > 0) {
    o._constructing = true;
    _constructed.push_back(&o);
  }
  return o;
}

void Scene::RootAdded(Transform& t) { _roots.PushBack(&t); }

void Scene::RootRemoved(Transform& t) { _roots.Erase(&t); }

void Scene::BeginConstruction() { ++_constructionDepth; }

void Scene::EndConstruction() {
  // Only the outermost call wakes anything: from depth 2 it returns at 1, and a call without a
  // matching BeginConstruction does nothing.
  if (_constructionDepth == 0 || --_constructionDepth > 0) return;
  // Wake in creation order, so parents before children and components in the order added.
  std::vector<SceneObject*> built;
  // Taken out first, because an Awake may build more objects, and those must not be added to the
  // vector being walked.
  built.swap(_constructed);
  // All flags are cleared before the first Awake, so a component that a callback adds to an object
  // later in the list is woken at once.
  for (SceneObject* o : built) o->_constructing = false;
  for (SceneObject* o : built) {
    if (o->IsDestroyed()) continue;
    for (size_t i = 0; i < o->_components.size(); ++i) {
      Component& c = *o->_components[i];
      if (!c.IsDestroyed()) WakeAndEnable(c);
    }
  }
}

void Scene::OnComponentAttached(Component& c) {
  if (c._object->_constructing) return;
  WakeAndEnable(c);
}

void Scene::WakeAndEnable(Component& c) {
  SceneObject& o = *c._object;
  if (c.IsDestroyed() || o._constructing || !o._activeInHierarchy) return;
  if (!c._awoken) {
    c._awoken = true;
    c._waking = true;
    c.Awake();
    c._waking = false;
    if (c.IsDestroyed() || !o._activeInHierarchy) {
      _tasks.StopOwnedBy(c);  // tasks started in Awake end with the object or the component
      return;
    }
  }
  if (!c._enabled || c._live) return;
  c._live = true;
  Join(_live, c, &Component::_liveIndex);
  if (c._hasUpdate) Join(_updaters, c, &Component::_updateIndex);
  if (c._hasFixedUpdate) Join(_fixedUpdaters, c, &Component::_fixedUpdateIndex);
  if (!c._started) _pendingStart.emplace_back(&c);
  c.OnEnable();
}

void Scene::Disable(Component& c) {
  // Frame tasks end when the owner's object leaves the active hierarchy or the owner is
  // destroyed; a disabled owner keeps them.
  if (!c._object->_activeInHierarchy || c.IsDestroyed()) _tasks.StopOwnedBy(c);
  if (!c._live) return;
  c._live = false;
  Leave(_live, c, &Component::_liveIndex);
  Leave(_updaters, c, &Component::_updateIndex);
  Leave(_fixedUpdaters, c, &Component::_fixedUpdateIndex);
  c.OnDisable();
}

void Scene::RefreshActive(SceneObject& o) {
  Transform* parent = o._transform.parent();
  bool now = o._activeSelf && !o.IsDestroyed() && (!parent || parent->gameObject()._activeInHierarchy);
  if (now == o._activeInHierarchy) return;
  o._activeInHierarchy = now;
  if (now)
    _tags.Add(o);
  else
    _tags.Remove(o);
  for (size_t i = 0; i < o._components.size(); ++i) {
    Component& c = *o._components[i];
    if (now)
      WakeAndEnable(c);
    else
      Disable(c);
  }
  // Callbacks may reshape the hierarchy; walk by index and re-check.
  auto& children = o._transform._children;
  for (size_t i = 0; i < children.size(); ++i) RefreshActive(children[i]->gameObject());
}

// Marks and disables the whole subtree now; OnDestroy and the freeing wait for
// RunDeferredDestruction, so pointers held by running code stay valid until then.
void Scene::Destroy(SceneObject& object) {
  if (object.IsDestroyed()) return;
  MarkSubtreeDestroyed(object);
  _pendingDestroy.push_back(&object);
}

void Scene::MarkSubtreeDestroyed(SceneObject& o) {
  o.MarkDestroyed();
  o._activeInHierarchy = false;  // before the callbacks, so nothing they add is woken
  _tags.Remove(o);
  // OnDisable may add components to this object; walk by index so each is marked too.
  for (size_t i = 0; i < o._components.size(); ++i) {
    Component& c = *o._components[i];
    c.MarkDestroyed();
    Disable(c);
  }
  auto& children = o._transform._children;
  for (size_t i = 0; i < children.size(); ++i) {
    SceneObject& child = children[i]->gameObject();
    if (!child.IsDestroyed()) MarkSubtreeDestroyed(child);
  }
}

void Scene::Destroy(Component& component) {
  if (component.IsDestroyed()) return;
  component.MarkDestroyed();
  Disable(component);
  _pendingComponentDestroy.push_back(&component);
}

void Scene::FreeComponent(Component& c) {
  if (c._awoken) c.OnDestroy();
  auto& list = c._object->_components;
  // Searched for after OnDestroy, which may add components and so move the elements of the list.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

void Scene::FreeSubtree(SceneObject& o) {
  ReleaseSubtree(o);
  o._transform.DetachFromParent();
  FreeObject(o);
}

void Scene::ReleaseSubtree(SceneObject& o) {
  // Children first, so a parent's OnDestroy still sees nothing dangling.
  while (!o._transform._children.empty()) {
    Transform* child = o._transform._children.back();
    FreeSubtree(child->gameObject());
  }
  for (size_t i = 0; i < o._components.size(); ++i)
    if (o._components[i]->_awoken) o._components[i]->OnDestroy();
  o._components.clear();
}

void Scene::DetachAll(const std::vector<SceneObject*>& leaving) {
  // A few leave a list one by one (cheap near its ends); more leave it in one pass.
  constexpr size_t OneByOne = 4;
  std::unordered_map<ChildList*, size_t> counts;
  for (SceneObject* o : leaving) {
    Transform* parent = o->_transform._parent;
    ++counts[parent ? &parent->_children : &_roots];
  }
  const std::unordered_set<const Transform*> gone = [&] {
    std::unordered_set<const Transform*> set;
    for (SceneObject* o : leaving) set.insert(&o->_transform);
    return set;
  }();
  for (auto [list, count] : counts)
    if (count > OneByOne) list->EraseIf([&](const Transform* t) { return gone.contains(t); });
  for (SceneObject* o : leaving) {
    Transform& t = o->_transform;
    ChildList& list = t._parent ? t._parent->_children : _roots;
    if (counts.at(&list) <= OneByOne) list.Erase(&t);
    t._parent = nullptr;
  }
}

void Scene::FreeObject(SceneObject& o) {
  _tags.Remove(o);
  size_t index = o._sceneIndex;
  if (index < _objects.size() && _objects[index].get() == &o) {
    std::swap(_objects[index], _objects.back());
    _objects[index]->_sceneIndex = index;
    _objects.pop_back();  // frees o
  }
}

void Scene::RunDeferredDestruction() {
  while (!_pendingComponentDestroy.empty()) {
    std::vector<Component*> batch;
    batch.swap(_pendingComponentDestroy);
    for (Component* c : batch)
      if (!c->_object->IsDestroyed()) FreeComponent(*c);  // otherwise freed with its object
  }
  while (!_pendingDestroy.empty()) {
    std::vector<SceneObject*> batch;
    batch.swap(_pendingDestroy);
    // An object whose ancestor is also pending is freed with that ancestor. The others stay in
    // their parents' lists, emptied, until the batch's callbacks are done; then they leave
    // together, so many siblings cost one pass over their parent's list.
    const std::vector<SceneObject*> tops = TopsOfDestroyBatch(batch);
    for (SceneObject* o : tops) ReleaseSubtree(*o);
    DetachAll(tops);
    for (SceneObject* o : tops) {
      // What a later callback put on an emptied object goes with it.
      while (!o->_transform._children.empty() || !o->_components.empty()) ReleaseSubtree(*o);
      FreeObject(*o);
    }
  }
}

void Scene::DestroyImmediateAll() {
  if (_tearingDown) return;
  _tearingDown = true;
  while (!_roots.empty()) {
    SceneObject& o = _roots.back()->gameObject();
    if (!o.IsDestroyed()) MarkSubtreeDestroyed(o);
    FreeSubtree(o);
  }
  // The queues may still point to objects freed above, so they are emptied, not run.
  _pendingDestroy.clear();
  _pendingComponentDestroy.clear();
  _pendingStart.clear();
  for (LiveList* list : {&_live, &_updaters, &_fixedUpdaters}) *list = {};
  _tearingDown = false;
}

namespace {
// Depth-first, pre-order walk over the active objects from the roots; an inactive object's
// subtree is left out whole (pooled objects wait under inactive parents). Stops when `visit`
// returns true.
template <class F>
bool WalkActive(const ChildList& level, F&& visit) {
  for (size_t i = 0; i < level.size(); ++i) {
    SceneObject& o = level[i]->gameObject();
    if (!o.activeInHierarchy()) continue;
    if (visit(o) || WalkActive(o.transform().children(), visit)) return true;
  }
  return false;
}
}  // namespace

SceneObject* Scene::Find(std::string_view name) const {
  SceneObject* found = nullptr;
  // The assignment happens only on a match, and its non-null result is the true that stops the
  // walk.
  WalkActive(_roots, [&](SceneObject& o) { return o.name == name && (found = &o); });
  return found;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  CollectTagged(tag, true, _firstTagged);
  return _firstTagged.empty() ? nullptr : _firstTagged.front();
}

std::vector<SceneObject*> Scene::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  FindObjectsWithTag(tag, out);
  return out;
}

void Scene::FindObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
  CollectTagged(tag, false, out);
}

void Scene::CollectTagged(std::string_view tag, bool firstOnly, std::vector<SceneObject*>& out) const {
  const std::span<SceneObject* const> tagged = _tags.Tagged(tag);
  out.assign(tagged.begin(), tagged.end());
  if (out.size() < 2) return;
  // Mark the found and every object on the way to them; then walk the marked objects alone.
  // An active object's ancestors are all active, so this meets what a walk over the active
  // objects of the whole scene would, in its order.
  const uint64_t mark = ++_walkMark;
  for (SceneObject* o : out) {
    o->_walkTarget = mark;
    for (Transform* t = &o->_transform; t && t->_object->_onWalkPath != mark; t = t->_parent)
      t->_object->_onWalkPath = mark;
  }
  const size_t count = firstOnly ? 1 : out.size();
  out.clear();
  CollectMarked(_roots, mark, count, out);
}

void Scene::CollectMarked(const ChildList& level, uint64_t mark, size_t count, std::vector<SceneObject*>& out) {
  for (size_t i = 0; i < level.size() && out.size() < count; ++i) {
    SceneObject& o = level[i]->gameObject();
    if (o._onWalkPath != mark) continue;
    if (o._walkTarget == mark) out.push_back(&o);
    CollectMarked(o._transform._children, mark, count, out);
  }
}

void Scene::Join(LiveList& list, Component& c, Place place) {
  c.*place = static_cast<uint32_t>(list.items.size());
  list.items.push_back(&c);
}

void Scene::Leave(LiveList& list, Component& c, Place place) {
  if (c.*place == Component::NotListed) return;
  list.items[c.*place] = nullptr;
  list.firstHole = std::min<size_t>(list.firstHole, c.*place);
  c.*place = Component::NotListed;
  ++list.holes;
}

void Scene::Compact(LiveList& list, Place place) {
  if (list.holes == 0) return;
  size_t w = list.firstHole;
  for (size_t r = list.firstHole; r < list.items.size(); ++r) {
    Component* c = list.items[r];
    if (!c) continue;
    c->*place = static_cast<uint32_t>(w);
    list.items[w++] = c;
  }
  list.items.resize(w);
  list.holes = 0;
  list.firstHole = SIZE_MAX;
}

// The size is read again at each step, so components added by a callback are reached as well, but
// those not yet started are passed over.
template <class F>
void Scene::ForEachStarted(LiveList& list, F&& f) {
  for (size_t i = 0; i < list.items.size(); ++i)
    if (Component* c = list.items[i]; c && c->_started) f(*c);
}

template <class F>
void Scene::ForEachLive(LiveList& list, F&& f) {
  for (size_t i = 0; i < list.items.size(); ++i)
    if (Component* c = list.items[i]) f(*c);
}

void Scene::RunPhysicsSteps() {
  // A step of 0 would keep the loop below from ending; the test also turns NaN into 0.02.
  const float step = time.fixedDeltaTime > 0 ? time.fixedDeltaTime : 0.02f;
  // With a step of 0.02, an accumulated 0.05 gives two steps and leaves 0.01 for a later frame.
  // The small tolerance lets a sum that rounding has left just short of a step still count.
  while (_fixedAccumulator + 1e-7 >= step) {
    _fixedAccumulator -= step;
    time.fixedTime += step;
    ++time.physicsStepCount;
    time.inFixedStep = true;
    const float frameDelta = time.deltaTime;
    // Code run within the step reads the step length as deltaTime; the frame's own value is put
    // back afterwards.
    time.deltaTime = step;
    ForEachStarted(_fixedUpdaters, [this](Component& c) {
      c.FixedUpdate();
      if (!c._hasFixedUpdate) Leave(_fixedUpdaters, c, &Component::_fixedUpdateIndex);
    });
    _tasks.RunPhysicsStep();
    for (auto& s : _systems) s.system->OnPhysicsStep(*this, step);
    time.deltaTime = frameDelta;
    time.inFixedStep = false;
  }
}

void Scene::RunStarts() {
  for (size_t i = 0; i < _pendingStart.size(); ++i) {
    Component* c = _pendingStart[i].get();
    // A component can be queued twice, by being disabled and enabled again before its Start, and
    // _started then stops the second run. One that is not live now is queued again when it is next
    // enabled.
    if (!c || c->_started || !c->_live) continue;
    c->_started = true;
    c->Start();
  }
  _pendingStart.clear();
}

void Scene::CompactLive() {
  Compact(_live, &Component::_liveIndex);
  Compact(_updaters, &Component::_updateIndex);
  Compact(_fixedUpdaters, &Component::_fixedUpdateIndex);
}

void Scene::RunFrame(float realDeltaSeconds) {
  PLUXO_ASSERT(!_inFrame, "Scene::RunFrame is called from inside its own frame");
  if (_inFrame) {
    Log::Error("Scene::RunFrame is called from inside its own frame; the call is ignored");
    return;
  }
  _inFrame = true;
  struct FrameEnd {
    bool& inFrame;
    ~FrameEnd() { inFrame = false; }
  } frameEnd{_inFrame};
  RunningScene running(*this);
  if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0) realDeltaSeconds = 0;
  if (!std::isfinite(time.timeScale) || time.timeScale < 0) time.timeScale = 0;
  ++time.frameCount;
  time.unscaledDeltaTime = realDeltaSeconds;
  time.unscaledTime += realDeltaSeconds;
  time.deltaTime = std::min(realDeltaSeconds, time.maximumDeltaTime) * time.timeScale;
  time.time += time.deltaTime;
  _fixedAccumulator += time.deltaTime;

  for (auto& s : _systems) s.system->OnFrameBegin(*this);
  const auto simulationStart = std::chrono::steady_clock::now();
  RunPhysicsSteps();
  RunStarts();
  ForEachStarted(_updaters, [this](Component& c) {
    c.Update();
    if (!c._hasUpdate) Leave(_updaters, c, &Component::_updateIndex);
  });
  _tasks.RunFrame(true);
  _tasks.RunFrame(false);
  for (auto& s : _systems) s.system->OnUpdate(*this);
  _simulationWallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - simulationStart).count();
  for (auto& s : _systems) s.system->OnRender(*this);
  _tasks.RunEndOfFrame();
  for (auto& s : _systems) s.system->OnEndOfFrame(*this);
  RunDeferredDestruction();
  CompactLive();
}

// Focus and pause reach components that have not had their first run too: a window's first
// focus comes before any Start.
void Scene::SendApplicationFocus(bool hasFocus) {
  RunningScene running(*this);
  ForEachLive(_live, [&](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void Scene::SendApplicationPause(bool paused) {
  RunningScene running(*this);
  ForEachLive(_live, [&](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::SendApplicationQuit() {
  RunningScene running(*this);
  ForEachStarted(_live, [](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace engine
