/*
 * Pushes one body a little each frame from a coroutine. StartAnimation frees the bits and resets
 * the clock, then PushOverTime looks the body up once, after the delay, and adds to _time until
 * TotalTime is reached.
 */
#include "game/animate/force_over_time_animate.hpp"

#include "engine/physics/force_mode.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene.hpp"
#include "game/animate/push_body.hpp"
#include "game/shared/kestro_coroutine.hpp"

namespace pluxo::Animate {

void ForceOverTimeAnimate::OnGenerate() {
  _isTriggered = false;
  if (IsTrigger) SetEveryChildKinematic(transform(), true);
  Direction = Direction.normalized();
  if (!IsTrigger) StartAnimation();
}

void ForceOverTimeAnimate::StartAnimation() {
  SetEveryChildKinematic(transform(), false);
  _time = 0;
  KestroCoroutine::RunDelayedCoroutine(*this, Delay, [this] { return PushOverTime(); });
}

engine::FrameTask ForceOverTimeAnimate::PushOverTime() {
  engine::Ref<engine::Rigidbody> body = FindPushBody(gameObject());
  if (!body) co_return;
  if (gameObject().layer() == WallLayer) body->SetIsKinematic(false);
  while (_time < TotalTime) {
    co_await engine::WaitEndOfFrame{};
    // A body swallowed meanwhile is back in the pool and is pushed no further.
    engine::Rigidbody* pushed = body.get();
    if (!pushed || !pushed->isActiveAndEnabled()) co_return;
    const float dt = scene().time.deltaTime;
    _time += dt;
    // Scaling by dt makes the sum independent of the frame rate: a Force of 50 gives an impulse of
    // 1 in a 0.02 s frame, and about 50 over one second.
    pushed->AddForce(Direction * (Force * dt), engine::ForceMode::Impulse);
  }
}

}  // namespace pluxo::Animate
