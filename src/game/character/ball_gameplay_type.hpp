#pragma once

#include <memory>
#include <vector>

#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"
#include "game/character/i_gameplay_type.hpp"

namespace pluxo {

class ProtectBallCollider;

// The rolling ball: spins while it waits, rolls forward while the level plays, and shatters
// into its shards when it is hit.
class BallGameplayType : public engine::Component, public IGameplayType {
 public:
  // Set in the template.
  engine::Ref<engine::SceneObject> Visual;
  engine::Ref<ProtectBallCollider> Collider;
  // Its direct children are the shards, each with a rigid body; inactive while intact.
  engine::Ref<engine::SceneObject> BrokenBall;
  engine::Ref<engine::ParticleSystem> ParticleTrail;
  engine::Ref<engine::ParticleSystem> FirefliesParticle;
  // Seconds per full turn.
  float Time = 1;
  engine::Ref<engine::MeshRenderer> MeshRenderer;
  std::shared_ptr<engine::Material> DefaultMaterial;
  std::shared_ptr<engine::Material> FeverStoppingMeshRenderer;

  void Init() override;
  void PlayWaitingAnim() override;
  void PlayGameplayAnim() override;
  void StopGameplayAnim() override;
  void PlayLostAnim() override;
  void PlayWinAnim() override {}
  void Reset() override;
  void ResetOnRewardedWatched() override;
  void SetDefaultMaterial() override;
  void SetFeverStoppingSharedMaterial() override;
  engine::SceneObject& GetGameObject() override { return gameObject(); }

  // Both materials draw `texture` from now on, on every ball that shares them.
  void ChangeMaterialTexture(std::shared_ptr<engine::Texture> texture);
  // Shards back to their saved local positions, kinematic exactly when `isActive` is false
  // (then also at their saved rotations).
  void ResetAndSetActiveBroken(bool isActive);

 private:
  // Kills the turns on Visual and starts a full turn about `worldAxis` every Time seconds.
  void Spin(engine::Vector3 worldAxis);
  void SetMaterial(const std::shared_ptr<engine::Material>& material);
  void SetParticles(bool play);
  std::vector<engine::Transform*> Shards() const;

  std::vector<engine::Vector3> _brokenBallPositions;
  std::vector<engine::Quaternion> _brokenBallRotations;
  float _trailAimX = 180;
};

}  // namespace pluxo
