#include "engine/ui/scene_canvases.hpp"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/hierarchy_order.hpp"

namespace engine {

namespace {

std::unordered_map<const Scene*, std::unique_ptr<SceneCanvases>>& Sets() {
  static std::unordered_map<const Scene*, std::unique_ptr<SceneCanvases>> sets;
  return sets;
}

bool IsNested(const Canvas& canvas) {
  Transform* parent = canvas.transform().parent();
  return parent && parent->gameObject().GetComponentInParent<Canvas>();
}

// Two canvases on one object keep the order of the object's components.
bool EarlierOnItsObject(const Canvas& a, const Canvas& b) {
  for (const auto& c : a.gameObject().components()) {
    if (c.get() == &a) return true;
    if (c.get() == &b) return false;
  }
  return false;
}

bool DrawsBefore(const Canvas& a, const Canvas& b) {
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  if (&a.gameObject() == &b.gameObject()) return EarlierOnItsObject(a, b);
  return ComesBeforeInHierarchy(a.transform(), b.transform());
}

}  // namespace

const SceneCanvases& SceneCanvases::Of(const Scene& scene) {
  static const SceneCanvases none(nullptr);
  auto found = Sets().find(&scene);
  return found == Sets().end() ? none : *found->second;
}

void SceneCanvases::RootsInDrawingOrder(std::vector<Canvas*>& out) const {
  out.clear();
  for (Canvas* c : _canvases)
    if (!IsNested(*c)) out.push_back(c);
  // Few canvases: an insertion sort keeps its place for equal keys and needs no buffer.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && DrawsBefore(*out[j], *out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

void SceneCanvases::Add(Canvas& canvas, Slot& slot) {
  if (slot.set) return;
  const Scene* scene = &canvas.scene();
  std::unique_ptr<SceneCanvases>& set = Sets()[scene];
  if (!set) set = std::make_unique<SceneCanvases>(scene);
  slot.set = set.get();
  set->_canvases.push_back(&canvas);
}

void SceneCanvases::Remove(Canvas& canvas, Slot& slot) {
  SceneCanvases* set = slot.set;
  if (!set) return;
  slot.set = nullptr;
  std::erase(set->_canvases, &canvas);
  // Keyed by the scene kept in the set: the canvas's scene may already be going away.
  if (set->_canvases.empty()) Sets().erase(set->_scene);
}

}  // namespace engine
