/*
 * Turns an object once or endlessly by scheduling Turn on a coroutine. The bits below are made
 * kinematic first, so physics does not move them while their parent turns.
 */
#include "game/animate/custom_rotate_animate.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_manager.hpp"
#include "game/shared/kestro_coroutine.hpp"

namespace pluxo::Animate {

void CustomRotateAnimate::OnGenerate() {
  SetEveryChildKinematic(transform(), true);
  if (IsTrigger)
    _isTriggered = false;
  else
    StartAnimation();
}

void CustomRotateAnimate::StartAnimation() {
  // Written as a negated test so that NaN is refused along with zero and negative times.
  if (!(TotalTime > 0)) {
    engine::Log::Error("[CustomRotateAnimate] " + gameObject().name + " has a TotalTime of " +
                       std::to_string(TotalTime) + "; a turn must take longer than 0 s, so it stays");
    return;
  }
  engine::Tweens::Kill(engine::TweenTarget(transform()));
  // The period runs from start to start: a TotalTime of 2 and an IntervalTime of 1 begin a turn
  // every 3 seconds, leaving 1 second of rest.
  if (IsLoop)
    KestroCoroutine::RunRepeated(
        *this, StartDelay, IntervalTime + TotalTime, [this] { Turn(); }, -1);
  else
    KestroCoroutine::RunDelayed(*this, StartDelay, [this] { Turn(); });
}

void CustomRotateAnimate::Turn() {
  engine::Tween turn = engine::TransformTweens::RotateBy(transform(), To, TotalTime);
  if (Curve.empty())
    turn.SetEase(engine::Ease::Linear);
  else
    turn.SetEase(Curve);
}

}  // namespace pluxo::Animate
