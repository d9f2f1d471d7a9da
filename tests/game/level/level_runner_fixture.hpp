#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "character_templates.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/black_hole_touch_controller.hpp"
#include "game/black_hole/fever.hpp"
#include "game/character/protect_ball.hpp"
#include "game/level/level.hpp"
#include "game/level/level_piece.hpp"
#include "game/level/level_records_json.hpp"
#include "game/shared/game_object_extensions.hpp"
#include "game_fixture.hpp"
#include "test_assets_folder.hpp"

namespace level_test {

// Piece templates "LevelPieces/Easy/Test<length>x<bits>g<gems>" of cube bits, and the level runner
// with its whole player group: camera, character (the ball), hole with steering and fever, finish
// line, holder of loose bits, confetti, both piece colours.
class LevelRunnerTest : public testing_support::GameTest {
 protected:
  static constexpr engine::Vector3 CameraStart{0, 1.2f, -1.0f};
  // Beside the bits' lanes, so that the ball's death trigger never meets one.
  static constexpr engine::Vector3 CharacterStart{0.55f, 0.06f, 0.5f};
  static constexpr engine::Vector3 HoleStart{0.1f, 0, 1.1f};

  // The pieces are written into an assets folder of the test's own, beside a copy of the
  // project's digit and bonus intro templates.
  void SetUp() override {
    GameTest::SetUp();
    character_test::RegisterBallTemplate();
    MakePool(8);
  }
  void WriteAsset(const std::string& path, const nlohmann::json& content) const { assets.Write(path, content); }

  // An easy piece of `length` holding `bits` cubes in rows across the track, worth `gems`.
  pluxo::LevelPieceMeta Piece(float length, int bits = 2, int gems = 0) const {
    const std::string name = "Test" + std::to_string(static_cast<int>(length * 100)) + "x" + std::to_string(bits) +
                             "g" + std::to_string(gems);
    nlohmann::json blueprints = nlohmann::json::array();
    for (int i = 0; i < bits; ++i) {
      pluxo::LevelPieceBlueprint b;
      b.Kind = "Cube";
      b.Pos = {0.2f * static_cast<float>(i % 5) - 0.4f, 0.03f, 0.1f * static_cast<float>(i / 5) - length * 0.25f};
      b.Scale = {0.06f, 0.06f, 0.06f};
      blueprints.push_back(b);
    }
    WriteAsset("LevelPieces/Easy/" + name,
               {{"name", name},
                {"components",
                 {{{"type", "LevelPiece"}, {"Length", length}, {"GemCount", gems}, {"Blueprints", blueprints}}}}});
    return {name, 0};
  }
  // `count` pieces of `length`, two bits each.
  std::vector<pluxo::LevelPieceMeta> Pieces(int count, float length = 2) {
    std::vector<pluxo::LevelPieceMeta> pieces;
    for (int i = 0; i < count; ++i) pieces.push_back(Piece(length));
    return pieces;
  }
  static pluxo::LevelMeta Meta(int level, std::vector<pluxo::LevelPieceMeta> pieces) {
    return {level, std::move(pieces)};
  }

  // The game and the player group; `stagedGroup` is the "staged_levels_2" experiment group.
  void Build(int stagedGroup = 0) {
    engine::Prefs::SetInt("pb_20190823_staged_levels2", stagedGroup);
    BuildGame([this](pluxo::GameController& g) {
      auto& levelObject = scene.CreateObject("Level");
      level = &levelObject.AddComponent<pluxo::Level>();
      g.Level = level;

      auto& cameraObject = scene.CreateObject("Main Camera");
      cameraObject.transform().SetPositionAndRotation(CameraStart, engine::Quaternion::Euler({35, 0, 0}));
      level->MainCam = &cameraObject.AddComponent<engine::Camera>();

      auto& characterObject = scene.CreateObject("ProtectBall");
      characterObject.transform().SetPosition(CharacterStart);
      auto& character = characterObject.AddComponent<pluxo::ProtectBall>();
      character.BallPrefab = character_test::BallPath;
      level->ProtectBall = &character;

      holeObject = &scene.CreateObject("BlackHole");
      holeObject->transform().SetPosition(HoleStart);
      holeObject->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
      auto& body = holeObject->AddComponent<engine::Rigidbody>();
      body.SetIsKinematic(true);
      touch = &holeObject->AddComponent<pluxo::BlackHoleTouchController>();
      touch->MaxX = 0.5f;
      touch->MinZ = -0.3f;
      touch->MaxZ = 1;  // the level runner puts its own limit in place
      fever = &scene.CreateObject("Fever", &holeObject->transform()).AddComponent<pluxo::Fever>();
      hole = &holeObject->AddComponent<pluxo::BlackHole>();
      hole->Fever = fever;
      fever->BlackHole = hole;
      level->BlackHole = hole;

      finish = &scene.CreateObject("FinishLine");
      finish->transform().SetPosition({0.3f, 0.01f, 0});
      level->FinishLine = &finish->transform();
      killedRoot = &scene.CreateObject("KilledAnimRoot");
      level->KilledAnimRoot = &killedRoot->transform();
      for (auto** confetti : {&confetti0, &confetti1}) {
        auto& o = scene.CreateObject(confetti == &confetti0 ? "Confetti0" : "Confetti1");
        *confetti = &o.AddComponent<engine::ParticleSystem>();
        (*confetti)->playOnAwake = false;
        o.SetActive(false);
      }
      level->Confetti0 = confetti0;
      level->Confetti1 = confetti1;
      level->PieceColor0 = color0;
      level->PieceColor1 = color1;
    });
    Frames(1);
    level->SetTouchEnabled(true);  // as the loading overlay does when it lifts
  }

  int BitsIn(int pieceIndex) const {
    return static_cast<int>(pluxo::GameObjectExtensions::FindObjectsWithTag(
                                level->Pieces[static_cast<size_t>(pieceIndex)]->transform(), "PluxoObject")
                                .size());
  }
  float PieceZ(int index) const { return level->Pieces[static_cast<size_t>(index)]->transform().position().z; }
  engine::Vector3 CameraPosition() const { return level->MainCam->transform().position(); }
  engine::Vector3 CharacterPosition() const { return level->ProtectBall->transform().position(); }
  engine::Vector3 HolePosition() const { return holeObject->transform().position(); }

  // Touches the level off and runs until the character reaches `z`.
  void RunTo(float z) {
    for (int guard = 0; level->BallZ < z && guard < 100000; ++guard) Frames(1);
  }

  testing_support::TestAssetsFolder assets{"pluxo-runner"};
  std::shared_ptr<engine::Material> color0 = engine::Material::Create("PieceColor0");
  std::shared_ptr<engine::Material> color1 = engine::Material::Create("PieceColor1");
  pluxo::Level* level = nullptr;
  engine::SceneObject* holeObject = nullptr;
  pluxo::BlackHole* hole = nullptr;
  pluxo::BlackHoleTouchController* touch = nullptr;
  pluxo::Fever* fever = nullptr;
  engine::SceneObject* finish = nullptr;
  engine::SceneObject* killedRoot = nullptr;
  engine::ParticleSystem* confetti0 = nullptr;
  engine::ParticleSystem* confetti1 = nullptr;
};

}  // namespace level_test
