/*
 * Makes the character components known to the engine's component registry by name, and ties named
 * fields to their C++ members. Each Register call opens one type and the chained Field calls add
 * its fields. Nothing is created here; the function only fills the one shared registry, so it has
 * to run before anything looks these types up there.
 */
#include "game/character/character_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "engine/render/render_json.hpp"
#include "game/character/ball_gameplay_type.hpp"
#include "game/character/cocuk_adam_gameplay_type.hpp"
#include "game/character/log_gameplay_type.hpp"
#include "game/character/protect_ball.hpp"
#include "game/character/protect_ball_collider.hpp"

namespace pluxo {

void RegisterCharacterComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  // The strings are the lookup keys and are separate from the C++ names, so renaming a member does
  // not rename its key.
  registry.Register<ProtectBall>("ProtectBall")
      .Field("BallPrefab", &ProtectBall::BallPrefab)
      .Field("LogPrefab", &ProtectBall::LogPrefab)
      .Field("KidPrefab", &ProtectBall::KidPrefab);
  // Registered by name alone, with no fields to set.
  registry.Register<ProtectBallCollider>("ProtectBallCollider");
  // The saved shard poses and the trail angle are not listed because BallGameplayType works them
  // out itself, starting in Init.
  registry.Register<BallGameplayType>("BallGameplayType")
      .Field("Visual", &BallGameplayType::Visual)
      .Field("Collider", &BallGameplayType::Collider)
      .Field("BrokenBall", &BallGameplayType::BrokenBall)
      .Field("ParticleTrail", &BallGameplayType::ParticleTrail)
      .Field("FirefliesParticle", &BallGameplayType::FirefliesParticle)
      .Field("Time", &BallGameplayType::Time)
      .Field("MeshRenderer", &BallGameplayType::MeshRenderer)
      .Field("DefaultMaterial", &BallGameplayType::DefaultMaterial)
      .Field("FeverStoppingMeshRenderer", &BallGameplayType::FeverStoppingMeshRenderer);
  registry.Register<CocukAdamGameplayType>("CocukAdamGameplayType")
      .Field("ForwardForce", &CocukAdamGameplayType::ForwardForce)
      .Field("Animator", &CocukAdamGameplayType::Animator)
      .Field("Bodies", &CocukAdamGameplayType::Bodies)
      .Field("CocukAdamCollider", &CocukAdamGameplayType::CocukAdamCollider)
      .Field("MeshRenderer", &CocukAdamGameplayType::MeshRenderer)
      .Field("DefaultMaterial", &CocukAdamGameplayType::DefaultMaterial)
      .Field("FeverStoppingMeshRenderer", &CocukAdamGameplayType::FeverStoppingMeshRenderer);
  // Has a second pair of materials under Spike keys beside the pair that the ball and
  // CocukAdamGameplayType also have.
  registry.Register<LogGameplayType>("LogGameplayType")
      .Field("Animator", &LogGameplayType::Animator)
      .Field("MeshRenderer", &LogGameplayType::MeshRenderer)
      .Field("DefaultMaterial", &LogGameplayType::DefaultMaterial)
      .Field("FeverStoppingMeshRenderer", &LogGameplayType::FeverStoppingMeshRenderer)
      .Field("SpikeDefaultMaterial", &LogGameplayType::SpikeDefaultMaterial)
      .Field("SpikeFeverStoppingMeshRenderer", &LogGameplayType::SpikeFeverStoppingMeshRenderer);
}

}  // namespace pluxo
