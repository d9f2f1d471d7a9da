#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "character_templates.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_source.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/event_system.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/black_hole_animation_killer.hpp"
#include "game/black_hole/black_hole_destroyer.hpp"
#include "game/black_hole/black_hole_touch_controller.hpp"
#include "game/black_hole/change_ball_layer.hpp"
#include "game/black_hole/fever.hpp"
#include "game/black_hole/gravity_well.hpp"
#include "game/black_hole/ui_raycaster.hpp"
#include "game/character/protect_ball.hpp"
#include "game/level/level.hpp"
#include "game/level/level_creator.hpp"
#include "game/level/level_piece.hpp"
#include "game/level/level_records_json.hpp"
#include "game/shared/game_object_extensions.hpp"
#include "game/shared/i_video_ads.hpp"
#include "game_fixture.hpp"
#include "test_assets_folder.hpp"

namespace game_loop_test {

// Rewarded videos that are always there; the test says when one has been watched.
class ReadyVideoAds : public pluxo::IVideoAds {
 public:
  void InitAds() override {}
  void GameEnded(bool) override {}
  void LevelStarted() override {}
  bool ShouldOfferRewardedVideo(pluxo::RewardType) override { return true; }
  void ShowRewarded(pluxo::RewardType) override {}
};

// The whole game in one scene, built in code the way the scene template wires it: game
// controller, level creator over a small assets folder of the test's own (three premade levels
// and two bonus levels of 2-unit pieces, bits in lanes at x = +-0.4 so that the ball at
// x = 0 is only ever hit on purpose; the track starts at z = -2, the level number behind the
// character), the level runner, the ball, the hole with its pull,
// layer switch, swallowing volume, animation killer and fever, a track on "Ground" and a pool.
class GameLoopTest : public testing_support::GameTest {
 protected:
  static constexpr engine::Vector3 CharacterStart{0, 0.05f, 0.6f};
  static constexpr engine::Vector3 HoleStart{0, 0, 1.2f};

  void SetUp() override {
    GameTest::SetUp();
    for (const char* folder : {"Easy", "Medium", "Hard", "Extra", "Bonus"}) WritePiece(folder);
    WriteAsset("LevelJson/ActualLevelData_A", {{"Levels",
                                                {{{"Level", 0}, {"Pieces", {"Easy1", "Medium1"}}},
                                                 {{"Level", 1}, {"Pieces", {"Easy1", "Hard1"}}},
                                                 {{"Level", 2}, {"Pieces", {"Medium1", "Hard1"}}},
                                                 {{"Level", -1}, {"Pieces", {"Bonus1", "Bonus1"}}},
                                                 {{"Level", -2}, {"Pieces", {"Bonus1"}}}}}});
    // Both level-data files alike, whichever the experiment picks.
    std::filesystem::copy_file(assets.File("LevelJson/ActualLevelData_A"), assets.File("LevelJson/ActualLevelData_C"));
    character_test::RegisterBallTemplate();
    engine::Input::Reset();
    engine::Screen::SetSize(1080, 1920);
    scene.AddSystem<engine::InputSystem>(input);
    scene.AddSystem<engine::EventSystem>(scene);
    MakePool(16);
  }
  void TearDown() override {
    engine::Input::Reset();
    GameTest::TearDown();
  }

  void WriteAsset(const std::string& path, const nlohmann::json& content) const { assets.Write(path, content); }
  // "<Folder>1": a 2-unit piece with a cube in each outer lane and, in the bonus folder, a gem.
  void WritePiece(const std::string& folder) const {
    nlohmann::json blueprints = nlohmann::json::array();
    for (float x : {-0.4f, 0.4f}) {
      pluxo::LevelPieceBlueprint b;
      b.Kind = folder == "Bonus" ? "Gem" : "Cube";
      b.Pos = {x, 0.03f, 0};
      b.Scale = {0.06f, 0.06f, 0.06f};
      blueprints.push_back(b);
    }
    const std::string name = folder + "1";
    WriteAsset("LevelPieces/" + folder + "/" + name, {{"name", name},
                                                      {"components",
                                                       {{{"type", "LevelPiece"},
                                                         {"Length", 2},
                                                         {"GemCount", folder == "Bonus" ? 2 : 0},
                                                         {"Blueprints", blueprints}}}}});
  }

  // Builds the scene; `level` is stored as the player's level first.
  void BuildScene(int storedLevel = 0) {
    engine::Prefs::SetInt("LevelKey", storedLevel);
    engine::Prefs::SetInt("pb_20190823_staged_levels2", 0);  // no stages: no gap before the track
    BuildGame([this](pluxo::GameController& g) {
      scene.CreateObject("VideoAds").AddComponent<ReadyVideoAds>();
      auto& creator = scene.CreateObject("LevelCreator").AddComponent<pluxo::LevelCreator>();
      creator.DataFolder = assets.DataFolder();
      g.LevelCreator = &creator;

      auto& ground = scene.CreateObject("Track");
      ground.SetLayer(engine::LayerMask::NameToLayer("Ground"));
      ground.transform().SetPosition({0, -0.05f, 10});
      ground.AddComponent<engine::BoxCollider>().SetSize({2, 0.1f, 40});

      // The track starts behind the character, so the level number's bits lie behind it too.
      auto& levelObject = scene.CreateObject("Level");
      levelObject.transform().SetPosition({0, 0, -2});
      level = &levelObject.AddComponent<pluxo::Level>();
      g.Level = level;
      auto& camera = scene.CreateObject("Main Camera");
      camera.transform().SetPositionAndRotation({0, 1.2f, -0.6f}, engine::Quaternion::Euler({40, 0, 0}));
      level->MainCam = &camera.AddComponent<engine::Camera>();
      g.CameraGo = &camera;

      auto& anchor = scene.CreateObject("ProtectBall");
      anchor.transform().SetPosition(CharacterStart);
      auto& character = anchor.AddComponent<pluxo::ProtectBall>();
      character.BallPrefab = character_test::BallPath;
      level->ProtectBall = &character;

      BuildHole();
      level->BlackHole = hole;
      killedRoot = &scene.CreateObject("KilledAnimRoot");
      level->KilledAnimRoot = &killedRoot->transform();
      killer->KilledRoot = &killedRoot->transform();
      auto& finish = scene.CreateObject("FinishLine");
      level->FinishLine = &finish.transform();
      level->PieceColor0 = engine::Material::Create("LoopColor0");
      level->PieceColor1 = engine::Material::Create("LoopColor1");
    });
    Frames(1);
    level->SetTouchEnabled(true);  // as the loading overlay does when it lifts
  }

  void BuildHole() {
    holeObject = &scene.CreateObject("BlackHole");
    holeObject->transform().SetPosition(HoleStart);
    holeObject->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    auto& body = holeObject->AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetMass(2);
    holeObject->SetLayer(engine::LayerMask::NameToLayer("BlackHole"));
    // The mouth: bits inside it stop meeting the track and fall in.
    auto& mouth = holeObject->AddComponent<engine::SphereCollider>();
    mouth.SetIsTrigger(true);
    mouth.SetRadius(pluxo::BlackHole::SwitchRadius);
    auto& layerSwitch = holeObject->AddComponent<pluxo::ChangeBallLayer>();
    layerSwitch.LayerOnEnter = engine::LayerMask::NameToLayer("ObjectInHole");
    layerSwitch.LayerOnExit = engine::LayerMask::NameToLayer("ObjectOnSurface");
    holeObject->AddComponent<pluxo::GravityWell>();
    auto& touch = holeObject->AddComponent<pluxo::BlackHoleTouchController>();
    touch.Sensitivity = 1;
    touch.MaxX = 0.55f;
    touch.MinZ = -0.3f;
    holeObject->AddComponent<pluxo::UIRaycaster>();

    auto& swallow = scene.CreateObject("Swallow", &holeObject->transform());
    swallow.transform().SetLocalPosition({0, -0.25f, 0});
    auto& box = swallow.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({0.4f, 0.1f, 0.4f});
    auto& destroyer = swallow.AddComponent<pluxo::BlackHoleDestroyer>();

    auto& killerObject = scene.CreateObject("AnimKiller", &holeObject->transform());
    auto& killerSphere = killerObject.AddComponent<engine::SphereCollider>();
    killerSphere.SetIsTrigger(true);
    killerSphere.SetRadius(0.15f);
    killer = &killerObject.AddComponent<pluxo::BlackHoleAnimationKiller>();

    auto& feverObject = scene.CreateObject("Fever", &holeObject->transform());
    auto& main = scene.CreateObject("Main", &feverObject.transform()).AddComponent<engine::ParticleSystem>();
    main.playOnAwake = false;
    auto& circle = scene.CreateObject("Circle", &feverObject.transform()).AddComponent<engine::SpriteRenderer>();
    circle.gameObject().SetActive(false);
    fever = &feverObject.AddComponent<pluxo::Fever>();
    fever->MainParticle = &main;
    fever->FeverCircle = &circle;
    fever->FeverSeconds = 3;
    fever->FeverStopWarningSeconds = 1;

    hole = &holeObject->AddComponent<pluxo::BlackHole>();
    hole->Attractor = holeObject->GetComponent<pluxo::GravityWell>();
    hole->Fever = fever;
    hole->AnimKiller = killer;
    hole->ColliderSwitchCollider = &mouth;
    hole->FeverAnimKillerRadius = 0.25f;
    fever->BlackHole = hole;
    destroyer.BlackHole = hole;
  }

  // A finger down in the middle of the screen and up again.
  void Tap() {
    input.TouchDown(0, {540, 960});
    Frames(1);
    input.TouchUp(0, {540, 960});
    Frames(1);
  }
  // A bit dropped just above the hole's mouth.
  engine::SceneObject& DropIntoHole(const char* kind) {
    const engine::Vector3 mouth = holeObject->transform().position();
    engine::SceneObject* bit =
        pool->Spawn(kind, mouth + engine::Vector3{0.02f, 0.05f, 0}, engine::Quaternion::identity());
    bit->transform().SetLocalScale({0.05f, 0.05f, 0.05f});
    bit->SetLayer(engine::LayerMask::NameToLayer("ObjectOnSurface"));
    auto* body = bit->GetComponent<engine::Rigidbody>();
    body->SetIsKinematic(false);
    body->SetDetectCollisions(true);
    return *bit;
  }
  // A bit dropped onto the ball.
  engine::SceneObject& DropOntoBall() {
    const engine::Vector3 ball = level->ProtectBall->transform().position();
    engine::SceneObject* bit = pool->Spawn("Cube", ball + engine::Vector3{0, 0.08f, 0}, engine::Quaternion::identity());
    bit->transform().SetLocalScale({0.04f, 0.04f, 0.04f});
    bit->SetLayer(engine::LayerMask::NameToLayer("ObjectOnSurface"));
    auto* body = bit->GetComponent<engine::Rigidbody>();
    body->SetIsKinematic(false);
    body->SetDetectCollisions(true);
    return *bit;
  }
  void RunTo(float z) {
    for (int guard = 0; level->BallZ < z && guard < 60 * 120; ++guard) Frames(1);
  }
  void PayReward(pluxo::RewardType type) {
    game->RequestRewardedAd(type);
    pluxo::GameController::OnRewardedFinished();
    Frames(1);
  }

  testing_support::TestAssetsFolder assets{"pluxo-loop"};
  engine::ScriptedInputSource input;
  pluxo::Level* level = nullptr;
  engine::SceneObject* holeObject = nullptr;
  pluxo::BlackHole* hole = nullptr;
  pluxo::BlackHoleAnimationKiller* killer = nullptr;
  pluxo::Fever* fever = nullptr;
  engine::SceneObject* killedRoot = nullptr;
};

}  // namespace game_loop_test
