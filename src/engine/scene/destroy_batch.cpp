#include "engine/scene/destroy_batch.hpp"

#include <unordered_map>
#include <unordered_set>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

std::vector<SceneObject*> TopsOfDestroyBatch(const std::vector<SceneObject*>& batch) {
  const std::unordered_set<const SceneObject*> inBatch(batch.begin(), batch.end());
  // For each ancestor outside the batch seen so far: whether one of its own ancestors is in it.
  std::unordered_map<const SceneObject*, bool> underBatch;
  std::vector<const SceneObject*> path;
  std::vector<SceneObject*> tops;
  for (SceneObject* object : batch) {
    // Walk up to the first ancestor that is in the batch, already judged, or the root; every
    // ancestor passed on the way shares its answer.
    bool under = false;
    path.clear();
    for (const Transform* t = object->transform().parent(); t; t = t->parent()) {
      const SceneObject* ancestor = &t->gameObject();
      if (inBatch.contains(ancestor)) {
        under = true;
        break;
      }
      if (auto judged = underBatch.find(ancestor); judged != underBatch.end()) {
        under = judged->second;
        break;
      }
      path.push_back(ancestor);
    }
    for (const SceneObject* ancestor : path) underBatch.emplace(ancestor, under);
    if (!under) tops.push_back(object);
  }
  return tops;
}

}  // namespace engine
