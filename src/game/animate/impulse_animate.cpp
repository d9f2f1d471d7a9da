#include "game/animate/impulse_animate.hpp"

#include "game/animate/push_body.hpp"
#include "game/shared/kestro_coroutine.hpp"

namespace pluxo::Animate {

void ImpulseAnimate::OnGenerate() {
  _isTriggered = false;
  if (IsTrigger) SetEveryChildKinematic(transform(), true);
  Direction = Direction.normalized();
  if (!IsTrigger) StartAnimation();
}

void ImpulseAnimate::StartAnimation() {
  SetEveryChildKinematic(transform(), false);
  if (Delay <= 0)
    Push();
  else
    KestroCoroutine::RunDelayed(*this, Delay, [this] { Push(); });
}

// The body is looked up when the push is given, so a bit swallowed during the delay (and back in
// the pool) is never the one pushed.
void ImpulseAnimate::Push() {
  if (engine::Rigidbody* body = FindPushBody(gameObject())) body->AddForce(Direction * Force, Mode);
}

}  // namespace pluxo::Animate
