#pragma once

#include <array>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/object_template.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"
#include "engine/tasks/frame_task.hpp"
#include "game/level/difficulty.hpp"
#include "game/level/level_meta.hpp"
#include "game/level/level_piece_blueprint.hpp"
#include "game/level/piece_color_map.hpp"

namespace pluxo {

class BlackHole;
class GameController;
class LevelPiece;
class MarketingLevels;
class ProtectBall;

// The level runner: lays the level-number piece and the level's pieces end to end along z,
// fills the first ones with bits at once and the rest just before they are reached, moves the
// player group (camera, character, hole) forward, and carries out the finish, the death camera
// move, the continue and the rebuild that the game controller asks for.
class Level : public engine::Component {
 public:
  static constexpr const std::array<std::string_view, DifficultyCount>& DiffPathNames = DifficultyNames;
  static constexpr int PreGeneratedPieceCount = 5;
  static constexpr int DigitCount = 10;
  static constexpr float LevelNoPieceLength = 1.5f;
  static constexpr float StagedGap = 0.6f;
  static constexpr float TouchMaxZ = 2.3f;
  static constexpr float ContinueDistance = 1.5f;

  // Set in the scene.
  engine::Ref<pluxo::MarketingLevels> MarketingLevels;
  float GenerateBallOffset = 3;
  float LevelFinishOffset = 0.5f;
  engine::Ref<engine::Camera> MainCam;
  engine::Ref<pluxo::ProtectBall> ProtectBall;
  engine::Ref<pluxo::BlackHole> BlackHole;
  engine::Ref<engine::Transform> FinishLine;
  engine::Ref<engine::Transform> KilledAnimRoot;
  engine::Ref<engine::ParticleSystem> Confetti0;
  engine::Ref<engine::ParticleSystem> Confetti1;
  std::shared_ptr<engine::Material> PieceColor0;
  std::shared_ptr<engine::Material> PieceColor1;

  // The built track pieces in order, then the level-number piece.
  std::vector<engine::Ref<LevelPiece>> Pieces;
  int TotalGemCount = 0;
  // Bits of every entry of Pieces, set when the track is built.
  int TotalBitCount = 0;
  float BallZ = 0;
  float Speed = 0;

  void Awake() override;
  void Start() override;

  // Rebuilds the track; with no level given the same level is built again.
  void ResetLevelToReplay(std::optional<LevelMeta> newLevel = std::nullopt);
  // Starts running, or resumes after a continue.
  void StartLevel(bool startOnRewardedWatched);
  void SetSpeed();
  void RestartEnablerRoutine(bool isCleanRestart);
  void StartMoveLevelPiecesRoutine();
  void StopLevelCoroutines(bool keepMoving);
  // Moves the player group along z.
  void MoveItemsBy(float deltaZ);
  // How far the character is from its start to the finish line, 0 to 1.
  float LevelProgress() const;
  void Won();
  void Died(engine::Vector3 killerItemPos);
  // After a paid continue: clears the danger around the character and steps back before the next piece.
  void ResetOnRewardedWatched();
  // The piece whose extent holds `z` strictly inside, or nullptr with index -1.
  LevelPiece* FindPieceOnZ(float z, int& index) const;
  void MoveBitToKilledAnimationRoot(engine::Transform& bit);
  void SetTouchEnabled(bool enable);
  // After 4 seconds of game time, the game controller restarts the game.
  void StartRestartGameplayCoroutine();
  // Shows `particles` for 4 seconds of game time.
  void PopParticle(engine::ParticleSystem* particles);
  // The presentation layout of MarketingLevels.Pieces.
  void RecreatePiecesMarketing();

  const LevelMeta& levelMeta() const { return _levelMeta; }
  float finishZ() const { return _finishZ; }
  int nextGeneratedIndex() const { return _nextGeneratedIndex; }
  float nextGenerateZ() const { return _nextGenerateZ; }
  int preGeneratedPieceCount() const { return _preGeneratedPieceCount; }
  const PieceColorMap& pieceColors() const { return _pieceColorNameToMat; }
  const std::vector<LevelPieceBlueprint>& digitBlueprints(int digit) const;

 private:
  void LoadDigitBlueprints();
  void LogMissingReferences() const;
  void RecreatePieces(const LevelMeta& level);
  LevelPiece* CreateLevelNoPiece(const LevelMeta& level);
  LevelPiece* CreatePiece(const LevelPieceMeta& meta);
  // Instantiates `objectTemplate` under this object with the template's pose taken as world pose.
  LevelPiece* InstantiatePiece(const engine::ObjectTemplate& objectTemplate, const std::string& path);
  void Fill(LevelPiece& piece);
  void GeneratePiecesStep();
  engine::FrameTask MoveLevelPieces();
  void ResetPositions();
  void DestroyLevelPieces();
  void EmptyKilledAnimRoot();
  int CurrentLevel() const;
  GameController* game() const;
  float PieceZ(int index) const;

  int _preGeneratedPieceCount = PreGeneratedPieceCount;
  float _nextGenerateZ = 0;
  int _nextGeneratedIndex = 0;
  // Nothing to finish until a track is built.
  float _finishZ = std::numeric_limits<float>::max();
  engine::TaskHandle _generatePiecesCoroutine;
  engine::TaskHandle _moveLevelPiecesCoroutine;
  engine::TaskHandle _wonDelayedClickCoroutine;
  PieceColorMap _pieceColorNameToMat;
  engine::Ref<engine::Transform> _camTrans, _ballTrans, _blackHoleTrans;
  engine::Vector3 _initialCamPos;
  engine::Quaternion _initialCamRot;
  engine::Vector3 _initialBlackHolePos;
  float _initialBallZ = 0;
  engine::Vector3 _lastCamPos;
  engine::Quaternion _lastCamRot;
  engine::Ref<GameController> _game;
  std::map<std::string, const engine::ObjectTemplate*, std::less<>> _piecePrefabCache;
  LevelMeta _levelMeta;
  std::array<std::vector<LevelPieceBlueprint>, DigitCount> _numbersBlueprints;
  const engine::ObjectTemplate* _bonusLevelIntroPrefab = nullptr;
  int _gameplayAb = 1;
};

}  // namespace pluxo
