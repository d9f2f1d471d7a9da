#pragma once

#include <memory>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/math/color.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/character/i_gameplay_type.hpp"

namespace pluxo {

class ProtectBallCollider;

// The running kid: its animator drives its parts, kinematic, while it waits, runs and cheers;
// hit, it collapses into a ragdoll of jointed bodies.
class CocukAdamGameplayType : public engine::Component, public IGameplayType {
 public:
  // The animator's ids of the triggers and of the state "Idle".
  static const int RunningTrigger;
  static const int IdleTrigger;
  static const int WinTrigger;
  static const int IdleState;

  // Set in the template.
  // Push along world +z given to every ragdoll body when the ragdoll is switched.
  float ForwardForce = 0;
  engine::Ref<engine::Animator> Animator;
  std::vector<engine::Ref<engine::Rigidbody>> Bodies;
  engine::Ref<ProtectBallCollider> CocukAdamCollider;
  // The figure's part renderers: together they are the kid's skin, and a material swap reaches each.
  std::vector<engine::Ref<engine::MeshRenderer>> MeshRenderer;
  std::shared_ptr<engine::Material> DefaultMaterial;
  std::shared_ptr<engine::Material> FeverStoppingMeshRenderer;

  void Init() override { Ragdoll(false); }
  void PlayWaitingAnim() override;
  void PlayGameplayAnim() override;
  void StopGameplayAnim() override {}
  void PlayLostAnim() override { Ragdoll(true); }
  void PlayWinAnim() override;
  void Reset() override;
  void ResetOnRewardedWatched() override { Reset(); }
  void SetDefaultMaterial() override { SetMaterial(DefaultMaterial); }
  void SetFeverStoppingSharedMaterial() override { SetMaterial(FeverStoppingMeshRenderer); }
  engine::SceneObject& GetGameObject() override { return gameObject(); }

  // The animator runs exactly when `start` is false; every body turns kinematic exactly then, and
  // is pushed by ForwardForce along +z (felt only once the ragdoll is on).
  void Ragdoll(bool start);
  // Both shared materials take `color`, the fever one at alpha 46 of 255.
  void ChangeMaterialColor(engine::Color32 color);

 private:
  void SetTrigger(int trigger);
  void SetMaterial(const std::shared_ptr<engine::Material>& material);
};

}  // namespace pluxo
