/*
 * Spins an object with an endless tween, started on generation unless the object waits for a
 * trigger.
 */
#include "game/animate/rotate_animate.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/transform_tweens.hpp"

namespace pluxo::Animate {

void RotateAnimate::OnGenerate() {
  SetEveryChildKinematic(transform(), true);
  _isTriggered = false;
  if (!IsTrigger) StartAnimation();
}

void RotateAnimate::StartAnimation() {
  // The negated test also refuses NaN, which RotateTime <= 0 would let through.
  if (!(RotateTime > 0)) {
    engine::Log::Error("[RotateAnimate] " + gameObject().name + " has a RotateTime of " + std::to_string(RotateTime) +
                       "; a turn must take longer than 0 s, so it does not spin");
    return;
  }
  // Linear easing keeps the speed even where one turn runs into the next.
  engine::TransformTweens::RotateAround(transform(), engine::Vector3::up(), Clockwise ? 360.0f : -360.0f, RotateTime)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1);
}

}  // namespace pluxo::Animate
