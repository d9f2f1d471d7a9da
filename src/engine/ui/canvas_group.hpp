#pragma once

#include "engine/scene/component.hpp"

namespace engine {

class Transform;

// Alpha, interactability and raycast blocking applied to a whole subtree. Nested groups
// multiply their alphas; any group that is not interactable (or does not block raycasts)
// switches that off for everything below it.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // The combined effect of every enabled group on `t` and its ancestors.
  static Effect EffectOn(const Transform& t);
};

}  // namespace engine
