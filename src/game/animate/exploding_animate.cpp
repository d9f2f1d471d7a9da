/*
 * Holds the bits kinematic until the start; without IsTrigger, OnGenerate releases them again
 * within the same call.
 */
#include "game/animate/exploding_animate.hpp"

namespace pluxo::Animate {

void ExplodingAnimate::OnGenerate() {
  SetEveryChildKinematic(transform(), true);
  if (IsTrigger)
    _isTriggered = false;
  else
    SetEveryChildKinematic(transform(), false);
}

void ExplodingAnimate::StartAnimation() { SetEveryChildKinematic(transform(), false); }

}  // namespace pluxo::Animate
