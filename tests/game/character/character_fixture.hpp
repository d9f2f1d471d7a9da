/*
 * Shared base for the character tests. It registers the component types and the ball and log
 * templates on top of the game fixture, and builds a character anchor that knows the prefab paths
 * of the variants. A test then asks for the variant it expects and works on that.
 */
#pragma once

#include <memory>
#include <string>

#include "character_templates.hpp"
#include "engine/anim/animator.hpp"
#include "engine/assets/asset_database.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/register_physics_components.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/register_render_components.hpp"
#include "game/character/ball_gameplay_type.hpp"
#include "game/character/cocuk_adam_gameplay_type.hpp"
#include "game/character/log_gameplay_type.hpp"
#include "game/character/protect_ball.hpp"
#include "game/character/protect_ball_collider.hpp"
#include "game_fixture.hpp"

namespace character_test {

class CharacterTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The types are registered ahead of the templates, which are made of such components.
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    RegisterBallTemplate();
    RegisterLogTemplate();
  }

  // The game's own kid template.
  static constexpr const char* KidPath = "Characters/Kid";

  // The anchor at `position`, built like a scene object of the scene template.
  pluxo::ProtectBall& MakeCharacter(engine::Vector3 position = {0, 0.1f, 1}) {
    // The prefab paths are assigned before construction ends, so the anchor has them when it
    // starts up and picks its variant.
    scene.BeginConstruction();
    auto& anchor = scene.CreateObject("ProtectBall");
    anchor.transform().SetPosition(position);
    auto& character = anchor.AddComponent<pluxo::ProtectBall>();
    character.BallPrefab = BallPath;
    character.LogPrefab = LogPath;
    character.KidPrefab = KidPath;
    scene.EndConstruction();
    return character;
  }
  // This and the two accessors below return null when the character currently has another variant,
  // so a test can check which one was chosen.
  static pluxo::BallGameplayType* Ball(pluxo::ProtectBall& character) {
    return dynamic_cast<pluxo::BallGameplayType*>(character.gameplay());
  }
  static pluxo::LogGameplayType* Log(pluxo::ProtectBall& character) {
    return dynamic_cast<pluxo::LogGameplayType*>(character.gameplay());
  }
  static pluxo::CocukAdamGameplayType* Kid(pluxo::ProtectBall& character) {
    return dynamic_cast<pluxo::CocukAdamGameplayType*>(character.gameplay());
  }
};

}  // namespace character_test
