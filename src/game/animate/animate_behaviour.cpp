/*
 * Holds the one-time start and the kinematic switch that the animations share.
 */
#include "game/animate/animate_behaviour.hpp"

#include "engine/physics/rigidbody.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/shared/pluxo_constants.hpp"

namespace pluxo::Animate {

void AnimateBehaviour::Trigger() {
  if (!IsTrigger || _isTriggered) return;
  // Set before the start, so a Trigger call made from within StartAnimation cannot start it again.
  _isTriggered = true;
  StartAnimation();
}

// The root itself is never tested, and a tagged object without a Rigidbody still ends the search
// on its branch.
void AnimateBehaviour::SetEveryChildKinematic(engine::Transform& root, bool isKinematic) {
  for (engine::Transform* child : root.children()) {
    engine::SceneObject& object = child->gameObject();
    if (object.CompareTag(PluxoConstants::PluxoObjectTag)) {
      if (auto* body = object.GetComponent<engine::Rigidbody>()) body->SetIsKinematic(isKinematic);
    } else {
      SetEveryChildKinematic(*child, isKinematic);
    }
  }
}

}  // namespace pluxo::Animate
