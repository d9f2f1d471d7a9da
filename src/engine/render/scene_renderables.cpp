/*
 * Keeps one registry per scene of the components that can be drawn, in a process-wide map keyed by
 * the scene's address. Add makes a scene's set when its first component registers, and Remove
 * drops the set with its last. A component's Slot ties it to its set, and callers read the lists
 * through Of.
 */
#include "engine/render/scene_renderables.hpp"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/surface_cutout.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

namespace {

// Slots keep raw pointers to the sets, so each set is a separate heap object that stays put when
// the map grows.
std::unordered_map<const Scene*, std::unique_ptr<SceneRenderables>>& Sets() {
  static std::unordered_map<const Scene*, std::unique_ptr<SceneRenderables>> sets;
  return sets;
}

}  // namespace

const SceneRenderables& SceneRenderables::Of(const Scene& scene) {
  // Shared by scenes without a set; it stays empty because Add only fills sets held in the map.
  static const SceneRenderables none(nullptr);
  auto found = Sets().find(&scene);
  return found == Sets().end() ? none : *found->second;
}

template <class T>
void SceneRenderables::OrderedList<T>::Add(T* item, Slot& /*slot*/) {
  items.push_back(item);
}

template <class T>
void SceneRenderables::OrderedList<T>::Remove(T* item, Slot& /*slot*/) {
  // Shifts the later items down, which keeps the enabling order at the cost of a linear pass.
  std::erase(items, item);
}

template <class T>
void SceneRenderables::UnorderedList<T>::Add(T* item, Slot& slot) {
  slot.index = items.size();
  items.push_back(item);
  slots.push_back(&slot);
}

template <class T>
void SceneRenderables::UnorderedList<T>::Remove(T* /*item*/, Slot& slot) {
  // Fills the gap with the last item: removing A from [A, B, C] gives [C, B], and C's slot index
  // goes from 2 to 0.
  size_t last = items.size() - 1;
  items[slot.index] = items[last];
  slots[slot.index] = slots[last];
  slots[slot.index]->index = slot.index;
  items.pop_back();
  slots.pop_back();
  // Reset last, because when the removed item is itself the last one, the line that updates the
  // moved slot writes to this same slot.
  slot.index = SIZE_MAX;
}

bool SceneRenderables::empty() const {
  return _cameras.items.empty() && _lights.items.empty() && _meshRenderers.items.empty() &&
         _spriteRenderers.items.empty() && _particleSystems.items.empty() && _surfaceCutouts.items.empty();
}

template <class T>
void SceneRenderables::Add(T& component, Slot& slot) {
  if (slot.set) return;
  const Scene* scene = &component.scene();
  std::unique_ptr<SceneRenderables>& set = Sets()[scene];
  if (!set) set = std::make_unique<SceneRenderables>(scene);
  slot.set = set.get();
  // The pointer's type alone picks the list, through the ListOf overloads.
  set->ListOf(&component).Add(&component, slot);
}

template <class T>
void SceneRenderables::Remove(T& component, Slot& slot) {
  SceneRenderables* set = slot.set;
  if (!set) return;
  slot.set = nullptr;
  set->ListOf(&component).Remove(&component, slot);
  // Keyed by the scene kept in the set: the component's scene may already be going away.
  if (set->empty()) Sets().erase(set->_scene);
}

// The template bodies live only in this file, so a new component type needs a pair here and a
// ListOf overload.
template void SceneRenderables::Add(Camera&, Slot&);
template void SceneRenderables::Remove(Camera&, Slot&);
template void SceneRenderables::Add(Light&, Slot&);
template void SceneRenderables::Remove(Light&, Slot&);
template void SceneRenderables::Add(MeshRenderer&, Slot&);
template void SceneRenderables::Remove(MeshRenderer&, Slot&);
template void SceneRenderables::Add(SpriteRenderer&, Slot&);
template void SceneRenderables::Remove(SpriteRenderer&, Slot&);
template void SceneRenderables::Add(ParticleSystem&, Slot&);
template void SceneRenderables::Remove(ParticleSystem&, Slot&);
template void SceneRenderables::Add(SurfaceCutout&, Slot&);
template void SceneRenderables::Remove(SurfaceCutout&, Slot&);

}  // namespace engine
