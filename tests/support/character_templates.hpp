/*
 * Registers builders with the asset database that assemble a ball and a log character on a given
 * root object. Each builder adds components, creates the child objects it needs, then points the
 * gameplay type's fields at what it made. Both take their materials from one shared set, so a test
 * can compare a renderer's material with the very pointer the template used. Register a template
 * before asking the database for its path.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/assets/asset_database.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/scene.hpp"
#include "game/character/ball_gameplay_type.hpp"
#include "game/character/log_gameplay_type.hpp"
#include "game/character/protect_ball_collider.hpp"

// Character variant templates made in code, for the tests of the character and of the game
// around it.
namespace character_test {

constexpr const char* BallPath = "TestCharacters/Ball";
constexpr const char* LogPath = "TestCharacters/Log";
// The shard row is centred by subtracting 1 from the index, which fits a count of 3; another count
// needs another offset.
constexpr int ShardCount = 3;

struct Looks {
  std::shared_ptr<engine::Material> ballDefault = engine::Material::Create("BallDefault");
  std::shared_ptr<engine::Material> ballFever = engine::Material::Create("BallFever");
  std::shared_ptr<engine::Material> logDefault = engine::Material::Create("LogDefault");
  std::shared_ptr<engine::Material> logFever = engine::Material::Create("LogFever");
  std::shared_ptr<engine::Material> spikeDefault = engine::Material::Create("SpikeDefault");
  std::shared_ptr<engine::Material> spikeFever = engine::Material::Create("SpikeFever");
};

// Built on the first call and kept for the whole process, so both templates hold the same
// pointers. A test that alters one of these materials alters it for later tests in that process
// too.
inline Looks& SharedLooks() {
  static Looks looks;
  return looks;
}

// The ball: "Visual" (the renderer), "BrokenBall" with three shards, a trail, sparkles and a
// trigger sphere "Collider" of radius 0.06 with the death trigger. One turn per second.
inline void RegisterBallTemplate() {
  // The builder captures nothing, so it can be kept and run after this function has returned.
  engine::AssetDatabase::Instance().RegisterTemplate(BallPath, [](engine::SceneObject& root) {
    engine::Scene& scene = root.scene();
    auto& ball = root.AddComponent<pluxo::BallGameplayType>();
    auto& visual = scene.CreateObject("Visual", &root.transform());
    auto& renderer = visual.AddComponent<engine::MeshRenderer>();
    auto& broken = scene.CreateObject("BrokenBall", &root.transform());
    for (int i = 0; i < ShardCount; ++i) {
      auto& shard = scene.CreateObject("Shard" + std::to_string(i), &broken.transform());
      // Shards 0, 1 and 2 sit at x = -0.02, 0 and 0.02, with y angles of 0, 30 and 60.
      shard.transform().SetLocalPosition({0.02f * static_cast<float>(i - 1), 0.01f, 0});
      shard.transform().SetLocalEulerAngles({0, 30.0f * static_cast<float>(i), 0});
      shard.transform().SetLocalScale({0.03f, 0.03f, 0.03f});
      shard.AddComponent<engine::Rigidbody>().SetMass(0.01f);
      shard.AddComponent<engine::BoxCollider>();
    }
    // Switched off once the shards are in place, so the ball starts whole.
    broken.SetActive(false);
    auto& trail = scene.CreateObject("Trail", &root.transform()).AddComponent<engine::ParticleSystem>();
    auto& fireflies = scene.CreateObject("Fireflies", &root.transform()).AddComponent<engine::ParticleSystem>();
    trail.playOnAwake = fireflies.playOnAwake = false;
    auto& colliderObject = scene.CreateObject("Collider", &root.transform());
    auto& sphere = colliderObject.AddComponent<engine::SphereCollider>();
    sphere.SetIsTrigger(true);
    sphere.SetRadius(0.06f);

    ball.Visual = &visual;
    ball.Collider = &colliderObject.AddComponent<pluxo::ProtectBallCollider>();
    ball.BrokenBall = &broken;
    ball.ParticleTrail = &trail;
    ball.FirefliesParticle = &fireflies;
    ball.Time = 1;
    ball.MeshRenderer = &renderer;
    ball.DefaultMaterial = SharedLooks().ballDefault;
    ball.FeverStoppingMeshRenderer = SharedLooks().ballFever;
    // Same material as DefaultMaterial, so the ball starts in its normal look.
    renderer.SetSharedMaterial(SharedLooks().ballDefault);
  });
}

// Unlike the ball, the log has no children: gameplay type, animator and renderer all sit on the
// root. No material is put on the renderer here, only into the gameplay type's fields.
inline void RegisterLogTemplate() {
  engine::AssetDatabase::Instance().RegisterTemplate(LogPath, [](engine::SceneObject& root) {
    auto& log = root.AddComponent<pluxo::LogGameplayType>();
    log.Animator = &root.AddComponent<engine::Animator>();
    log.MeshRenderer = &root.AddComponent<engine::MeshRenderer>();
    log.DefaultMaterial = SharedLooks().logDefault;
    log.FeverStoppingMeshRenderer = SharedLooks().logFever;
    log.SpikeDefaultMaterial = SharedLooks().spikeDefault;
    log.SpikeFeverStoppingMeshRenderer = SharedLooks().spikeFever;
  });
}

}  // namespace character_test
