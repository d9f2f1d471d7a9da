/*
 * Reduces the variant interface to two choices: whether the animator runs, and which pair of
 * materials the renderer shows. Waiting, playing, winning and both resets run the animator;
 * stopping and losing freeze it.
 */
#pragma once

#include <memory>

#include "engine/anim/animator.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/character/i_gameplay_type.hpp"

namespace pluxo {

// The animated log with spikes: its animator runs, or freezes the log where it is.
class LogGameplayType : public engine::Component, public IGameplayType {
 public:
  // Set in the template.
  engine::Ref<engine::Animator> Animator;
  // Two material slots: the log's body, then its spikes.
  engine::Ref<engine::MeshRenderer> MeshRenderer;
  // These four pair up by look: each swap passes one body material and the spike material of the
  // same look, so both slots change together.
  std::shared_ptr<engine::Material> DefaultMaterial;
  std::shared_ptr<engine::Material> FeverStoppingMeshRenderer;
  std::shared_ptr<engine::Material> SpikeDefaultMaterial;
  std::shared_ptr<engine::Material> SpikeFeverStoppingMeshRenderer;

  void Init() override {}
  void PlayWaitingAnim() override { SetAnimating(true); }
  void PlayGameplayAnim() override { SetAnimating(true); }
  void StopGameplayAnim() override { SetAnimating(false); }
  // Losing only disables the animator, with no ragdoll to undo, which is why Reset and the
  // continue need nothing more than enabling it again.
  void PlayLostAnim() override { SetAnimating(false); }
  void PlayWinAnim() override { SetAnimating(true); }
  void Reset() override { SetAnimating(true); }
  void ResetOnRewardedWatched() override { SetAnimating(true); }
  void SetDefaultMaterial() override { SetMaterials(DefaultMaterial, SpikeDefaultMaterial); }
  void SetFeverStoppingSharedMaterial() override {
    SetMaterials(FeverStoppingMeshRenderer, SpikeFeverStoppingMeshRenderer);
  }
  engine::SceneObject& GetGameObject() override { return gameObject(); }

 private:
  void SetAnimating(bool animating);
  void SetMaterials(const std::shared_ptr<engine::Material>& body, const std::shared_ptr<engine::Material>& spikes);
};

}  // namespace pluxo
