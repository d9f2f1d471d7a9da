/*
 * Folds the groups found from a transform up to its root into one effect, starting from a neutral
 * one. An alpha of 2 counts as 1, so nested groups never brighten.
 */
#include "engine/ui/canvas_group.hpp"

#include "engine/math/mathf.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {

CanvasGroup::Effect CanvasGroup::EffectOn(const Transform& t) {
  Effect e;
  for (const Transform* at = &t; at; at = at->parent()) {
    auto* group = at->gameObject().GetComponent<CanvasGroup>();
    if (!group || !group->enabled()) continue;
    e.alpha *= Mathf::Clamp01(group->alpha);
    e.interactable = e.interactable && group->interactable;
    e.blocksRaycasts = e.blocksRaycasts && group->blocksRaycasts;
  }
  return e;
}

}  // namespace engine
