/*
 * Moves an object out and back with tweens, starting from wherever it stands when the animation
 * starts. Any tween already on the transform is killed first, so two moves never pull at it
 * together.
 */
#include "game/animate/linear_move_animate.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_manager.hpp"

namespace pluxo::Animate {

void LinearMoveAnimate::OnGenerate() {
  SetEveryChildKinematic(transform(), true);
  _isTriggered = false;
  if (!IsTrigger) StartAnimation();
}

void LinearMoveAnimate::StartAnimation() {
  if (!(MoveTime > 0)) {
    engine::Log::Error("[LinearMoveAnimate] " + gameObject().name + " has a MoveTime of " + std::to_string(MoveTime) +
                       "; a move must take longer than 0 s, so it stays");
    return;
  }
  engine::Transform& own = transform();
  const engine::Vector3 target = own.position() + Move;
  engine::Tweens::Kill(engine::TweenTarget(own));
  // Each leg gets half of MoveTime, and two Yoyo loops play it out and back: a MoveTime of 2 is 1
  // second each way.
  engine::Tween thereAndBack =
      engine::TransformTweens::Move(own, target, MoveTime * 0.5f).SetEase(Ease).SetLoops(2, engine::LoopType::Yoyo);
  // A single pass needs no sequence, and Delay and Interval apply only to the loop below.
  if (!IsLoop) return;
  // One sequence for the whole endless run: a pass, then the pause before the next.
  engine::Tweens::NewSequence(engine::TweenTarget(own))
      .Append(thereAndBack)
      .AppendInterval(Interval)
      .SetLoops(-1)
      .SetDelay(Delay);
}

}  // namespace pluxo::Animate
