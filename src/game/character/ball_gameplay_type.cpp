/*
 * Drives the ball's looks through its states by turning tweens, particles, materials and a swap
 * between the whole ball and its shards. Init has to run first, while the shards are still in
 * place, because it saves the poses that later resets restore. The waiting and gameplay animations
 * share Spin, so one replaces the other's turn. A loss shows the shards and frees their bodies,
 * and either reset brings the whole ball back.
 */
#include "game/character/ball_gameplay_type.hpp"

#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_manager.hpp"

namespace pluxo {

void BallGameplayType::Init() {
  _brokenBallPositions.clear();
  _brokenBallRotations.clear();
  for (engine::Transform* shard : Shards()) {
    _brokenBallPositions.push_back(shard->localPosition());
    _brokenBallRotations.push_back(shard->localRotation());
    // Kinematic bodies are not moved by forces, so the shards hold together until the ball is
    // lost.
    if (auto* body = shard->gameObject().GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
  }
  // Written as a negated test so that NaN and infinity fail along with zero and negative numbers.
  if (!(std::isfinite(Time) && Time > 0))
    engine::Log::Error("[BallGameplayType] Time " + std::to_string(Time) +
                       " is not a positive number of seconds; the ball does not turn");

  // The trail sways: x between 180 and 220 degrees, y between -20 and 20.
  engine::TweenManager* tweens = engine::TweenManager::Of(scene());
  if (!tweens) return;
  // The tweens below loop without end, so they hold a reference that is checked on every call
  // instead of a bare pointer to the ball.
  engine::Ref<BallGameplayType> self(this);
  tweens
      ->Number(
          180, 220, 1,
          [self](float x) {
            if (auto* ball = self.get()) ball->_trailAimX = x;
          },
          *this)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Yoyo);
  // This tween writes both angles to the trail; the one above only stores x. Their different
  // durations, 1 and 0.4 seconds a sweep, keep the sway from tracing a single line.
  tweens
      ->Number(
          -20, 20, 0.4f,
          [self](float y) {
            auto* ball = self.get();
            if (auto* trail = ball ? ball->ParticleTrail.get() : nullptr)
              trail->transform().SetLocalEulerAngles({ball->_trailAimX, y, 0});
          },
          *this)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

std::vector<engine::Transform*> BallGameplayType::Shards() const {
  std::vector<engine::Transform*> shards;
  if (auto* broken = BrokenBall.get())
    for (engine::Transform* shard : broken->transform().children()) shards.push_back(shard);
  return shards;
}

void BallGameplayType::Spin(engine::Vector3 worldAxis) {
  auto* visual = Visual.get();
  if (!visual) return;
  // Comes before the check of Time, so a bad Time leaves the ball still rather than on its former
  // turn.
  engine::Tweens::Kill(visual->transform());
  if (!(std::isfinite(Time) && Time > 0)) return;
  engine::TransformTweens::RotateAround(visual->transform(), worldAxis, 360, Time)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Restart);
}

void BallGameplayType::SetParticles(bool play) {
  for (engine::ParticleSystem* particles : {ParticleTrail.get(), FirefliesParticle.get()}) {
    if (!particles) continue;
    if (play) {
      particles->Play();
    } else {
      particles->Clear();
      particles->Pause();
    }
  }
}

void BallGameplayType::PlayWaitingAnim() {
  if (auto* visual = Visual.get()) {
    engine::Tweens::Kill(visual->transform());
    // Starts the wait in a random pose, with each angle between -360 and 360 degrees.
    visual->transform().SetLocalEulerAngles(engine::Random::insideUnitSphere() * 360.0f);
  }
  Spin(engine::Vector3::up());
  if (auto* fireflies = FirefliesParticle.get()) fireflies->Play();
}

void BallGameplayType::PlayGameplayAnim() {
  if (auto* visual = Visual.get()) {
    engine::Tweens::Kill(visual->transform());
    // Clears the random waiting pose, so the roll starts from the same rotation each time.
    visual->transform().SetLocalRotation(engine::Quaternion::identity());
  }
  Spin(engine::Vector3::right());
  SetParticles(true);
}

void BallGameplayType::StopGameplayAnim() {
  if (auto* visual = Visual.get()) engine::Tweens::Kill(visual->transform());
}

void BallGameplayType::PlayLostAnim() {
  auto* visual = Visual.get();
  if (visual) visual->SetActive(false);
  if (auto* broken = BrokenBall.get()) {
    broken->SetActive(true);
    // The shards take over the pose the ball had when it was hit, so the swap does not show as a
    // jump.
    if (visual) broken->transform().SetLocalRotation(visual->transform().localRotation());
  }
  ResetAndSetActiveBroken(true);
}

void BallGameplayType::ResetAndSetActiveBroken(bool isActive) {
  const std::vector<engine::Transform*> shards = Shards();
  // The second bound covers shards added after Init and a call before it, for which no pose was
  // saved.
  for (size_t i = 0; i < shards.size() && i < _brokenBallPositions.size(); ++i) {
    shards[i]->SetLocalPosition(_brokenBallPositions[i]);
    if (auto* body = shards[i]->gameObject().GetComponent<engine::Rigidbody>()) body->SetIsKinematic(!isActive);
    // On release the shards keep their rotations; only putting the ball together again restores
    // them.
    if (!isActive) shards[i]->SetLocalRotation(_brokenBallRotations[i]);
  }
}

void BallGameplayType::Reset() {
  SetParticles(false);
  if (auto* visual = Visual.get()) visual->SetActive(true);
  if (auto* broken = BrokenBall.get()) broken->SetActive(false);
  ResetAndSetActiveBroken(false);
}

void BallGameplayType::ResetOnRewardedWatched() {
  // Unlike Reset, which clears and pauses the particles, this leaves them playing so that the run
  // can go on.
  SetParticles(true);
  if (auto* visual = Visual.get()) visual->SetActive(true);
  if (auto* broken = BrokenBall.get()) broken->SetActive(false);
  ResetAndSetActiveBroken(false);
}

void BallGameplayType::SetMaterial(const std::shared_ptr<engine::Material>& material) {
  // A missing material leaves the current one on the renderer.
  if (auto* renderer = MeshRenderer.get(); renderer && material) renderer->SetSharedMaterial(material);
}

void BallGameplayType::SetDefaultMaterial() { SetMaterial(DefaultMaterial); }

void BallGameplayType::SetFeverStoppingSharedMaterial() { SetMaterial(FeverStoppingMeshRenderer); }

void BallGameplayType::ChangeMaterialTexture(std::shared_ptr<engine::Texture> texture) {
  // The texture is copied here and moved only on the next line, since both materials need it.
  if (DefaultMaterial) DefaultMaterial->mainTexture = texture;
  if (FeverStoppingMeshRenderer) FeverStoppingMeshRenderer->mainTexture = std::move(texture);
}

}  // namespace pluxo
