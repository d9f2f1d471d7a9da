/*
 * Moves the kid between animated play and ragdoll. The waiting, running and winning looks only
 * fire an animator trigger, while losing and Reset go through Ragdoll, which hands the body parts
 * to physics or back to the animator. A skin swap visits each renderer, but a colour change writes
 * into the two shared materials themselves.
 */
#include "game/character/cocuk_adam_gameplay_type.hpp"

namespace pluxo {

namespace {
constexpr uint8_t FeverAlpha = 46;
}  // namespace

const int CocukAdamGameplayType::RunningTrigger = engine::Animator::StringToHash("StartRunning");
const int CocukAdamGameplayType::IdleTrigger = engine::Animator::StringToHash("StartIdle");
const int CocukAdamGameplayType::WinTrigger = engine::Animator::StringToHash("StartWin");
const int CocukAdamGameplayType::IdleState = engine::Animator::StringToHash("Idle");

void CocukAdamGameplayType::Ragdoll(bool start) {
  if (auto* animator = Animator.get()) animator->SetEnabled(!start);
  for (const auto& entry : Bodies) {
    engine::Rigidbody* body = entry.get();
    if (!body) continue;
    // Must come before the push: a body that is still kinematic would not feel the force.
    body->SetIsKinematic(!start);
    body->AddForce(engine::Vector3(0, 0, 1) * ForwardForce);
  }
}

void CocukAdamGameplayType::PlayWaitingAnim() { SetTrigger(IdleTrigger); }

void CocukAdamGameplayType::PlayGameplayAnim() { SetTrigger(RunningTrigger); }

void CocukAdamGameplayType::PlayWinAnim() { SetTrigger(WinTrigger); }

void CocukAdamGameplayType::Reset() {
  if (auto* animator = Animator.get()) animator->Play(IdleState);
  Ragdoll(false);
}

void CocukAdamGameplayType::SetTrigger(int trigger) {
  if (auto* animator = Animator.get()) animator->SetTrigger(trigger);
}

void CocukAdamGameplayType::SetMaterial(const std::shared_ptr<engine::Material>& material) {
  if (!material) return;
  for (const auto& entry : MeshRenderer)
    if (auto* renderer = entry.get()) renderer->SetSharedMaterial(material);
}

void CocukAdamGameplayType::ChangeMaterialColor(engine::Color32 color) {
  if (DefaultMaterial) DefaultMaterial->color = color.ToColor();
  if (FeverStoppingMeshRenderer) {
    // `color` is a by-value copy, so the caller's colour keeps its own alpha, as does the default
    // material set above.
    color.a = FeverAlpha;
    FeverStoppingMeshRenderer->color = color.ToColor();
  }
}

}  // namespace pluxo
