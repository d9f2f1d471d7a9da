#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/asset_database.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/pool/object_pool.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/tween/tween_manager.hpp"
#include "fake_analytics_backends.hpp"
#include "game/black_hole/black_hole_components.hpp"
#include "game/black_hole/gem_bit.hpp"
#include "game/character/character_components.hpp"
#include "game/economy/player_manager.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/level/level_components.hpp"
#include "scene_fixture.hpp"

namespace testing_support {

// Material that the test bit templates are made with.
inline const std::shared_ptr<engine::Material>& TemplateBitMaterial() {
  static const auto material = engine::Material::Create("TemplateBitMaterial");
  return material;
}

// A bit template made in code at `path`: tagged "PluxoObject", with a mesh renderer, a body of
// mass 0.05, a unit box (or sphere) collider, and a GemBit when `gemValue` is above 0.
inline void RegisterTestBit(const std::string& path, bool sphere = false, int gemValue = 0) {
  engine::AssetDatabase::Instance().RegisterTemplate(path, [sphere, gemValue](engine::SceneObject& root) {
    root.tag = "PluxoObject";
    auto& renderer = root.AddComponent<engine::MeshRenderer>();
    renderer.mesh = engine::PrimitiveMesh::Get(sphere ? engine::PrimitiveType::Sphere : engine::PrimitiveType::Cube);
    renderer.SetSharedMaterial(TemplateBitMaterial());
    root.AddComponent<engine::Rigidbody>().SetMass(0.05f);
    if (sphere)
      root.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    else
      root.AddComponent<engine::BoxCollider>();
    if (gemValue > 0) root.AddComponent<pluxo::GemBit>().Value = gemValue;
  });
}

// A scene with physics, tweens, a pool with bins "Cube", "Sphere" and "Gem" (worth 3), and a
// game controller with its gem wallet, woken on fake platform services.
class GameTest : public SceneTest {
 protected:
  static constexpr const char* CubePath = "TestBits/Cube";
  static constexpr const char* SpherePath = "TestBits/Sphere";
  static constexpr const char* GemPath = "TestBits/Gem";

  void SetUp() override {
    pluxo::RegisterLevelComponents();
    pluxo::RegisterBlackHoleComponents();
    pluxo::RegisterCharacterComponents();
    engine::Prefs::DeleteAll();
    engine::Random::InitState(20240611);  // experiment groups and generated levels alike on every run
    platform.b->initialized = true;
    RegisterTestBit(CubePath);
    RegisterTestBit(SpherePath, /*sphere=*/true);
    RegisterTestBit(GemPath, /*sphere=*/false, /*gemValue=*/3);
  }
  void TearDown() override { engine::Prefs::DeleteAll(); }

  engine::ObjectPool& MakePool(int perBin = 4) {
    pool = &engine::ObjectPool::Create(scene);
    for (const char* path : {CubePath, SpherePath, GemPath}) pool->Prewarm(path, perBin);
    return *pool;
  }

  // The game controller and its wallet; `configure` runs before they wake.
  pluxo::GameController& BuildGame(const std::function<void(pluxo::GameController&)>& configure = {}) {
    scene.BeginConstruction();
    wallet = &scene.CreateObject("Wallet").AddComponent<pluxo::PlayerManager>();
    game = &scene.CreateObject("GameController").AddComponent<pluxo::GameController>();
    game->PlayerManager = wallet;
    if (configure) configure(*game);
    scene.EndConstruction();
    return *game;
  }

  FakePlatform platform;
  engine::PhysicsWorld& physics = scene.AddSystem<engine::PhysicsWorld>();
  engine::TweenManager& tweens = scene.AddSystem<engine::TweenManager>();
  engine::ObjectPool* pool = nullptr;
  pluxo::GameController* game = nullptr;
  pluxo::PlayerManager* wallet = nullptr;
};

}  // namespace testing_support
