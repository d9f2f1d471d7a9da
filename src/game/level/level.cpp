/*
 * Builds a level as a row of pieces along z and runs it by moving the character, camera and hole
 * past them, while the pieces stand still. ResetLevelToReplay clears and rebuilds; StartLevel then
 * starts two tasks, one moving those three every frame, the other filling later pieces with bits
 * as the character nears them. Both rely on BallZ and on Pieces, whose last entry after a normal
 * build is the level-number piece. Died halts both tasks, Won lets the movement go on, and
 * ResetOnRewardedWatched prepares a continue that StartLevel(true) sets running.
 */
#include "game/level/level.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/assets/asset_database.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/task_scheduler.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_manager.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/black_hole_touch_controller.hpp"
#include "game/black_hole/fever.hpp"
#include "game/character/protect_ball.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/level/level_piece.hpp"
#include "game/level/marketing_levels.hpp"
#include "game/shared/despawn_pluxo_object.hpp"
#include "game/shared/game_object_extensions.hpp"
#include "game/shared/kestro_coroutine.hpp"
#include "game/shared/scene_value.hpp"

namespace pluxo {

namespace {

constexpr const char* LevelNoFolder = "LevelNoPieces";
constexpr const char* BonusIntroPath = "BonusIntroPiece";
constexpr float DigitWidth = 0.12f;
constexpr float DigitGap = 0.01f;
constexpr float DigitY = 0.03f;
constexpr float ParticleSeconds = 4;
constexpr float SecondConfettiDelay = 0.5f;
constexpr float RestartDelay = 4;
constexpr float DeathCameraSeconds = 0.25f;

// Accepts the text only when the whole of it is a number: "7" gives 7, while "7a" and an empty
// text give nothing.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// ---- creation -------------------------------------------------------------------------------

void Level::Awake() {
  // Both offsets are checked before any level is built, since one decides when pieces are filled
  // and the other where the finish lies.
  GenerateBallOffset = CheckedSceneValue("Level", "GenerateBallOffset", GenerateBallOffset, 3);
  LevelFinishOffset = CheckedSceneValue("Level", "LevelFinishOffset", LevelFinishOffset, 0.5f);
  LogMissingReferences();
  LoadDigitBlueprints();

  if (auto* hole = BlackHole.get())
    if (auto* touch = hole->GetTouch()) touch->MaxZ = TouchMaxZ;

  // The starting poses are taken once, before anything moves. ResetPositions returns to them on
  // every replay, and a continue uses them to work out the hole's distance from the character.
  if (auto* hole = BlackHole.get()) {
    _blackHoleTrans = &hole->transform();
    _initialBlackHolePos = hole->transform().position();
  }
  if (auto* camera = MainCam.get()) {
    _camTrans = &camera->transform();
    _initialCamPos = camera->transform().position();
    _initialCamRot = camera->transform().rotation();
  }
  if (auto* character = ProtectBall.get()) {
    _ballTrans = &character->transform();
    BallZ = _initialBallZ = character->transform().position().z;
  }

  // Each colour is entered under its plain name and with " (Instance)" added, so a lookup by
  // either form finds the same material. Two colours with one name would clash, and the first
  // keeps the entry.
  for (const auto& material : {PieceColor0, PieceColor1}) {
    if (!material) continue;
    if (!_pieceColorNameToMat.Add(material->name, material) ||
        !_pieceColorNameToMat.Add(material->name + " (Instance)", material))
      engine::Log::Error("[Level] Both piece colours are named \"" + material->name + "\"; the second is not used");
  }
}

// Until this runs, game() falls back to GameController::Instance.
void Level::Start() { _game = GameController::Instance; }

void Level::LogMissingReferences() const {
  pluxo::LogMissingReferences("Level",
                              {{"MainCam", static_cast<bool>(MainCam)},
                               {"ProtectBall", static_cast<bool>(ProtectBall)},
                               {"BlackHole", static_cast<bool>(BlackHole)},
                               {"FinishLine", static_cast<bool>(FinishLine)},
                               {"KilledAnimRoot", static_cast<bool>(KilledAnimRoot)},
                               {"Confetti0", static_cast<bool>(Confetti0)},
                               {"Confetti1", static_cast<bool>(Confetti1)},
                               {"PieceColor0", static_cast<bool>(PieceColor0)},
                               {"PieceColor1", static_cast<bool>(PieceColor1)}},
                              "the level runs without it");
}

// Reads the bits of each digit from a template by instantiating it, copying the blueprints out of
// its LevelPiece and destroying the object again. Building a level number later needs just these
// copies.
void Level::LoadDigitBlueprints() {
  std::vector<std::pair<int, const engine::ObjectTemplate*>> digits;
  for (const engine::ObjectTemplate* t : engine::AssetDatabase::Instance().LoadAllTemplates(LevelNoFolder)) {
    if (auto value = ParseInt(t->name()))
      digits.emplace_back(*value, t);
    else
      engine::Log::Error("[Level] " + t->path() + " is not named by a number; it is not a digit");
  }
  // Sorting by value rather than by text puts 10 after 9 and not after 1; the stable sort keeps
  // the load order of equal numbers.
  std::stable_sort(digits.begin(), digits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (digits.size() < DigitCount)
    engine::Log::Error("[Level] " + std::string(LevelNoFolder) + " holds " + std::to_string(digits.size()) +
                       " digits of 10; the missing ones show nothing");
  for (size_t i = 0; i < digits.size() && i < DigitCount; ++i) {
    engine::SceneObject* digit = engine::AssetDatabase::Instance().Instantiate(*digits[i].second);
    if (!digit) continue;
    if (auto* piece = digit->GetComponent<LevelPiece>())
      _numbersBlueprints[i] = piece->Blueprints;
    else
      engine::Log::Error("[Level] " + digits[i].second->path() + " has no LevelPiece; its digit shows nothing");
    scene().Destroy(*digit);
  }
  _bonusLevelIntroPrefab = engine::AssetDatabase::Instance().LoadTemplate(BonusIntroPath);
}

// The clamp keeps the array access in range for any digit passed in.
const std::vector<LevelPieceBlueprint>& Level::digitBlueprints(int digit) const {
  return _numbersBlueprints[static_cast<size_t>(std::clamp(digit, 0, DigitCount - 1))];
}

GameController* Level::game() const { return _game ? _game.get() : GameController::Instance; }

// Without a controller, the number comes from the level data last built.
int Level::CurrentLevel() const {
  const GameController* controller = game();
  return controller ? controller->CurrentLevel() : _levelMeta.Level;
}

// The index must lie within Pieces, as it isn't checked here. A piece that has since been
// destroyed counts as z 0.
float Level::PieceZ(int index) const {
  const LevelPiece* piece = Pieces[static_cast<size_t>(index)].get();
  return piece ? piece->transform().position().z : 0;
}

// ---- building -------------------------------------------------------------------------------

void Level::ResetLevelToReplay(std::optional<LevelMeta> newLevel) {
  // Passing no level rebuilds the one already held in _levelMeta.
  if (newLevel) _levelMeta = std::move(*newLevel);
  // The tasks stop before the pieces go, because the filling task keeps an index into Pieces that
  // means nothing once the list is rebuilt.
  StopLevelCoroutines(false);
  DestroyLevelPieces();

  RecreatePieces(_levelMeta);
  // The totals are summed from the blueprints and so include pieces that aren't filled yet. The
  // level-number piece is in the list too, so its digits' bits count.
  TotalGemCount = 0;
  TotalBitCount = 0;
  for (const auto& entry : Pieces) {
    if (const LevelPiece* piece = entry.get()) {
      TotalGemCount += piece->GemCount;
      TotalBitCount += static_cast<int>(piece->Blueprints.size());
    }
  }
  ResetPositions();
  if (auto* hole = BlackHole.get()) {
    hole->SwallowedCount = 0;
    if (auto* fever = hole->Fever.get()) fever->FeverStartCount = 0;
    hole->Resume();
  }
  if (auto* character = ProtectBall.get()) character->PlayWaitingAnim();
}

void Level::RecreatePieces(const LevelMeta& level) {
  _preGeneratedPieceCount = std::min(static_cast<int>(level.Pieces.size()), PreGeneratedPieceCount);
  float z = transform().position().z;
  const GameController* controller = game();
  const float gap = controller && controller->IsStagedLevelsEnabled() ? StagedGap : 0;

  LevelPiece* levelNo = CreateLevelNoPiece(level);
  if (levelNo) {
    levelNo->transform().SetPosition({0, 0, z + gap + levelNo->Length * 0.5f});
    Fill(*levelNo);
  }
  z += gap + (levelNo ? levelNo->Length : LevelNoPieceLength);

  for (const LevelPieceMeta& meta : level.Pieces) {
    LevelPiece* piece = CreatePiece(meta);
    // A skipped piece takes up no room, so the following one closes the gap.
    if (!piece) continue;
    piece->Length = CheckedSceneValue("LevelPiece", piece->gameObject().name + ".Length", piece->Length, 0);
    const engine::Vector3 p = piece->transform().position();
    piece->transform().SetPosition({p.x, p.y, z + piece->Length * 0.5f});
    Pieces.emplace_back(piece);
    // The first pieces get their bits now; the rest get just their materials and wait for
    // GeneratePiecesStep, which spreads the work over the run.
    if (static_cast<int>(Pieces.size()) <= _preGeneratedPieceCount)
      Fill(*piece);
    else
      piece->SetMaterials(_pieceColorNameToMat);
    z += piece->Length;
  }

  _finishZ = z + LevelFinishOffset;
  if (auto* finish = FinishLine.get()) {
    const engine::Vector3 p = finish->position();
    finish->SetPosition({p.x, p.y, _finishZ});
  }
  // Although it stands first on the track, the number piece is appended last. Track pieces thus
  // keep the indices 0 to size - 2, which the filling task and the continue depend on.
  if (levelNo) Pieces.emplace_back(levelNo);
}

void Level::Fill(LevelPiece& piece) {
  piece.SetMaterials(_pieceColorNameToMat);
  piece.Generate(/*usePool=*/true);
}

// Makes the piece at the start of the track: an intro piece for a bonus level, whose number is
// negative, or else the level number spelled out in bits. A missing intro is replaced by an empty
// piece of the same length, so the caller gets a piece either way.
LevelPiece* Level::CreateLevelNoPiece(const LevelMeta& level) {
  if (level.Level < 0) {
    LevelPiece* intro = _bonusLevelIntroPrefab ? InstantiatePiece(*_bonusLevelIntroPrefab, BonusIntroPath) : nullptr;
    if (!intro) {
      engine::Log::Error(std::string("[Level] No \"") + BonusIntroPath + "\" piece; the bonus level starts bare");
      auto& bare = scene().CreateObject(BonusIntroPath, &transform());
      intro = &bare.AddComponent<LevelPiece>();
    }
    intro->Length = LevelNoPieceLength;
    return intro;
  }

  const GameController* controller = game();
  // Levels count from 0 but are shown from 1. The sum is done in 64 bits so that the largest int
  // doesn't overflow.
  int64_t shown = static_cast<int64_t>(level.Level) + 1;
  // With stages on, the number shown is the place within the stage: for an interval of 3, level 7
  // shows 7 % 3 + 1 = 2. The lower bound of 1 prevents a division by zero.
  if (controller && controller->IsStagedLevelsEnabled())
    shown = static_cast<int64_t>(level.Level) % std::max(controller->BonusLevelInterval, 1) + 1;
  const std::string number = std::to_string(shown);

  auto& object = scene().CreateObject("LevelNo #" + number, &transform());
  auto& piece = object.AddComponent<LevelPiece>();
  piece.Length = LevelNoPieceLength;

  const float n = static_cast<float>(number.size());
  // Centres the row of digits on x 0. Two digits span 2 * 0.12 + 0.01 = 0.25, so the first centre
  // is at -0.125 + 0.06 = -0.065 and the second at 0.065.
  float x = (n * DigitWidth + (n - 1) * DigitGap) * -0.5f + DigitWidth * 0.5f;
  for (size_t i = 0; i < number.size(); ++i, x += DigitWidth + DigitGap) {
    const char c = number[i];
    const engine::Vector3 offset{x, DigitY, 0};
    // The position in the name keeps repeated digits apart: 11 gives "0 - Digit#1" and "1 -
    // Digit#1", and the blueprints name their parent by this text.
    auto& child = scene().CreateObject(std::to_string(i) + " - Digit#" + std::string(1, c), &object.transform());
    child.transform().SetLocalPosition(offset);
    // Taken by value on purpose: the parent name and position are changed below, and the stored
    // digit must stay as loaded for the next level.
    for (LevelPieceBlueprint blueprint : digitBlueprints(c - '0')) {
      blueprint.ParentName = child.name;
      blueprint.Pos = blueprint.Pos + offset;
      piece.Blueprints.push_back(std::move(blueprint));
    }
  }
  return &piece;
}

LevelPiece* Level::CreatePiece(const LevelPieceMeta& meta) {
  // DiffIndex comes from level data and indexes the folder names, so it is checked before use.
  if (meta.DiffIndex < 0 || meta.DiffIndex >= DifficultyCount) {
    engine::Log::Error("[Level] Piece \"" + meta.Name + "\" has difficulty " + std::to_string(meta.DiffIndex) +
                       ", which names no folder; it is skipped");
    return nullptr;
  }
  const std::string path =
      "LevelPieces/" + std::string(DiffPathNames[static_cast<size_t>(meta.DiffIndex)]) + "/" + meta.Name;
  // The cache also keeps a failed load as null, so a missing template is looked up once and not at
  // every rebuild.
  auto cached = _piecePrefabCache.find(path);
  if (cached == _piecePrefabCache.end())
    cached = _piecePrefabCache.emplace(path, engine::AssetDatabase::Instance().LoadTemplate(path)).first;
  LevelPiece* piece = cached->second ? InstantiatePiece(*cached->second, path) : nullptr;
  if (!piece) engine::Log::Error("[Level] " + path + " does not make a piece; it is skipped");
  return piece;
}

// Returns a piece parented to the level, or nullptr when the template can't be instantiated or has
// no LevelPiece; in the latter case the object is destroyed here, so none is left behind. Keeping
// the world position preserves the x and y that the callers read when they place the piece.
LevelPiece* Level::InstantiatePiece(const engine::ObjectTemplate& objectTemplate, const std::string& path) {
  engine::SceneObject* object = engine::AssetDatabase::Instance().Instantiate(objectTemplate);
  if (!object) return nullptr;
  auto* piece = object->GetComponent<LevelPiece>();
  if (!piece) {
    engine::Log::Error("[Level] " + path + " has no LevelPiece");
    scene().Destroy(*object);
    return nullptr;
  }
  object->transform().SetParent(&transform(), /*worldPositionStays=*/true);
  return piece;
}

// Builds the track from the listed template paths instead of level data, with no number piece and
// no call to Fill. Counting all the listed pieces as pre-generated leaves a clean start with
// nothing for the filling task to do.
void Level::RecreatePiecesMarketing() {
  auto* marketing = MarketingLevels.get();
  if (!marketing) {
    engine::Log::Error("[Level] RecreatePiecesMarketing needs MarketingLevels");
    return;
  }
  _preGeneratedPieceCount = static_cast<int>(marketing->Pieces.size());
  float z = transform().position().z;
  for (const std::string& path : marketing->Pieces) {
    const engine::ObjectTemplate* objectTemplate = engine::AssetDatabase::Instance().LoadTemplate(path);
    LevelPiece* piece = objectTemplate ? InstantiatePiece(*objectTemplate, path) : nullptr;
    if (!piece) {
      engine::Log::Error("[Level] " + path + " does not make a piece; it is skipped");
      continue;
    }
    const engine::Vector3 p = piece->transform().position();
    piece->transform().SetPosition({p.x, p.y, z + piece->Length * 0.5f});
    Pieces.emplace_back(piece);
    z += piece->Length;
  }
  _finishZ = z + LevelFinishOffset + marketing->LengthOffset;
  if (auto* finish = FinishLine.get()) {
    const engine::Vector3 p = finish->position();
    finish->SetPosition({p.x, p.y, _finishZ});
  }
}

void Level::ResetPositions() {
  if (auto* character = ProtectBall.get()) {
    character->ResetBall();
    character->StopBallAnim();
  }
  if (auto* camera = _camTrans.get()) {
    // A camera move left over from a death would go on overriding the position set here.
    engine::Tweens::Kill(*camera);
    camera->SetPositionAndRotation(_initialCamPos, _initialCamRot);
  }
  if (auto* hole = _blackHoleTrans.get()) hole->SetPosition(_initialBlackHolePos);
  // The character is back at its start, so the level's idea of where it is follows.
  BallZ = _ballTrans ? _ballTrans->position().z : _initialBallZ;
}

// Clears the pieces and the loose bits under KilledAnimRoot. Levels built for marketing destroy
// those bits outright; otherwise they go through DespawnPluxoObject. The list is emptied last, as
// both kinds of cleanup for the pieces read it.
void Level::DestroyLevelPieces() {
  const bool marketing = static_cast<bool>(MarketingLevels);
  for (const auto& entry : Pieces) {
    LevelPiece* piece = entry.get();
    if (!piece) continue;
    if (marketing)
      piece->DestroyMarketing();
    else
      piece->Destroy();
    scene().Destroy(piece->gameObject());
  }
  if (auto* root = KilledAnimRoot.get()) {
    if (marketing) {
      for (engine::Transform* child : GameObjectExtensions::GetAllChildren(*root, true))
        child->gameObject().SetActive(false);
      GameObjectExtensions::DestroyAllChildren(*root, true);
    } else {
      EmptyKilledAnimRoot();
    }
  }
  Pieces.clear();
}

void Level::EmptyKilledAnimRoot() {
  auto* root = KilledAnimRoot.get();
  if (!root) return;
  for (engine::Transform* child : GameObjectExtensions::GetAllChildren(*root, false))
    DespawnPluxoObject(&child->gameObject());
}

// ---- running --------------------------------------------------------------------------------

void Level::StartLevel(bool startOnRewardedWatched) {
  // The order for a run is speed, filling, movement; the rewarded flag is inverted because
  // RestartEnablerRoutine asks whether the start is a clean one.
  if (const GameController* controller = game()) _gameplayAb = controller->GetGameplayAb();
  SetSpeed();
  RestartEnablerRoutine(!startOnRewardedWatched);
  StartMoveLevelPiecesRoutine();
  if (auto* hole = BlackHole.get()) hole->Resume();
  if (auto* character = ProtectBall.get()) character->PlayBallAnim();
}

// Levels 0 to 4 and the negative bonus levels run at 0.6, levels 5 to 14 at 0.62 and later ones at
// 0.64, in units per second.
void Level::SetSpeed() {
  const int level = CurrentLevel();
  Speed = level < 5 ? 0.6f : level < 15 ? 0.62f : 0.64f;
}

void Level::RestartEnablerRoutine(bool isCleanRestart) {
  StopTask(_generatePiecesCoroutine);
  _nextGeneratedIndex = isCleanRestart ? _preGeneratedPieceCount : _nextGeneratedIndex + 1;
  // The last entry is the number piece, which was filled when it was built, so reaching it means
  // there is nothing left to fill.
  if (_nextGeneratedIndex >= static_cast<int>(Pieces.size()) - 1) return;
  _nextGenerateZ = PieceZ(_nextGeneratedIndex) - GenerateBallOffset;
  _generatePiecesCoroutine = KestroCoroutine::RunRepeated(
      *this, 1, 1, [this] { GeneratePiecesStep(); }, -1);
}

// Fills at most one piece per call, once BallZ reaches that piece's centre less
// GenerateBallOffset: a centre at 12 with an offset of 3 is due from z 9. After the last track
// piece the threshold becomes the largest float, so later calls return at once.
void Level::GeneratePiecesStep() {
  if (_nextGenerateZ > BallZ) return;
  const int trackCount = static_cast<int>(Pieces.size()) - 1;
  if (_nextGeneratedIndex < trackCount && _nextGeneratedIndex >= _preGeneratedPieceCount)
    if (LevelPiece* piece = Pieces[static_cast<size_t>(_nextGeneratedIndex)].get()) Fill(*piece);
  ++_nextGeneratedIndex;
  _nextGenerateZ = _nextGeneratedIndex < trackCount ? PieceZ(_nextGeneratedIndex) - GenerateBallOffset
                                                    : std::numeric_limits<float>::max();
}

void Level::StartMoveLevelPiecesRoutine() {
  // A second movement task beside a running one would double the speed.
  engine::TaskScheduler::Kill(_moveLevelPiecesCoroutine);
  _moveLevelPiecesCoroutine =
      scene().tasks().Start(MoveLevelPieces(), engine::TaskSegment::Frame, nullptr, engine::Ref<engine::Object>(this));
}

engine::FrameTask Level::MoveLevelPieces() {
  for (;;) {
    MoveItemsBy(Speed * scene().time.deltaTime);
    // Movement goes on after a win, so BallZ stays past the finish; the state test keeps the win
    // from being triggered again each frame.
    if (GameController* controller = game(); controller && BallZ >= _finishZ && controller->GameState() != State::Won)
      Won();
    co_await engine::NextFrame{};
  }
}

// Ends the filling and any pending delayed restart. A win passes true so that the run carries on
// past the finish line; a death or a rebuild passes false.
void Level::StopLevelCoroutines(bool keepMoving) {
  StopTask(_generatePiecesCoroutine);
  StopTask(_wonDelayedClickCoroutine);
  if (!keepMoving) engine::TaskScheduler::Kill(_moveLevelPiecesCoroutine);
}

// Shifts camera, character and hole by one step so that their spacing holds, then brings BallZ up
// to date. Progress and piece triggers come after that, as both read the new BallZ. A continue
// uses this too, to jump rather than to glide.
void Level::MoveItemsBy(float deltaZ) {
  const engine::Vector3 step{0, 0, deltaZ};
  for (engine::Transform* moved : {_camTrans.get(), _ballTrans.get(), _blackHoleTrans.get()})
    if (moved) moved->Translate(step, engine::Space::World);
  if (auto* ball = _ballTrans.get())
    BallZ = ball->position().z;
  else
    BallZ += deltaZ;

  // Bonus levels have negative numbers and report no progress.
  if (GameController* controller = game(); controller && CurrentLevel() >= 0)
    controller->SetLevelProgress(LevelProgress());
  for (const auto& entry : Pieces)
    if (LevelPiece* piece = entry.get()) piece->CheckForTrigger(BallZ);
}

// Gives the share of the way from the character's start to the finish: from 2 to 22, a BallZ of 7
// gives 5 / 20 = 0.25. A track without length counts as complete, which also avoids dividing by
// zero.
float Level::LevelProgress() const {
  const float length = _finishZ - _initialBallZ;
  return length > 0 ? std::clamp((BallZ - _initialBallZ) / length, 0.0f, 1.0f) : 1.0f;
}

void Level::Won() {
  // This comes before the controller hears of the win because it also cancels a pending restart;
  // the other way round, a restart scheduled during the controller's Won would be lost.
  StopLevelCoroutines(true);
  if (GameController* controller = game()) controller->Won();
  if (auto* character = ProtectBall.get()) character->PlayWonAnim();
  PopParticle(Confetti0.get());
  KestroCoroutine::RunDelayed(*this, SecondConfettiDelay, [this] { PopParticle(Confetti1.get()); });
}

void Level::PopParticle(engine::ParticleSystem* particles) {
  if (!particles) return;
  particles->gameObject().SetActive(true);
  particles->Play();
  // The delayed hide holds a Ref instead of the raw pointer, so particles destroyed within the 4
  // seconds are skipped.
  engine::Ref<engine::ParticleSystem> shown(particles);
  KestroCoroutine::RunDelayed(*this, ParticleSeconds, [shown] {
    if (auto* p = shown.get()) p->gameObject().SetActive(false);
  });
}

void Level::StartRestartGameplayCoroutine() {
  // Calling again starts the 4-second wait afresh instead of queueing a second restart.
  StopTask(_wonDelayedClickCoroutine);
  _wonDelayedClickCoroutine = KestroCoroutine::RunDelayed(*this, RestartDelay, [this] {
    if (GameController* controller = game()) controller->RestartGameplay();
  });
}

void Level::Died(engine::Vector3 /*killerItemPos*/) {
  // Everything that moves stops first, so the camera pose saved below is the one at the moment of
  // death.
  StopLevelCoroutines(false);
  if (auto* hole = BlackHole.get()) hole->Pause();
  if (auto* character = ProtectBall.get()) {
    character->StopBallAnim();
    character->Brake();
  }
  auto* camera = _camTrans.get();
  if (!camera) return;
  // Saved before the tween starts, because ResetOnRewardedWatched restores the camera from this
  // pose and not from where the death move leaves it.
  _lastCamPos = camera->position();
  _lastCamRot = camera->rotation();
  const engine::Vector3 characterPosition = _ballTrans ? _ballTrans->position() : _lastCamPos;
  // The camera closes in to the midpoint between itself and the character: heights of 6 and 0 give
  // 3. Without a character the midpoint is the camera's own position.
  const engine::Vector3 target = (_lastCamPos + characterPosition) * 0.5f;
  engine::Tweens::Kill(*camera);
  engine::TransformTweens::MovePath(*camera, {target}, DeathCameraSeconds, engine::PathMode::Full3D, 10)
      .SetEase(engine::Ease::OutQuart);
}

void Level::ResetOnRewardedWatched() {
  int index = -1;
  // On no piece (before the first, past the last) the character stays where it is, but the rest
  // of the continue still happens: a hole left paused would leave the game stuck.
  const bool onAPiece = FindPieceOnZ(BallZ, index) != nullptr;
  const int count = static_cast<int>(Pieces.size());
  // The number piece sits at count - 1, so count - 2 is the last track piece. From there on no
  // further track piece can be moved to, and the character continues in place with just the
  // current piece cleared.
  const bool nearTheEnd = index >= count - 2;
  if (!onAPiece) {
    engine::Log::Info("[Level] Continue outside every piece at z " + std::to_string(BallZ) +
                      "; the character stays where it is");
  } else if (nearTheEnd) {
    if (LevelPiece* piece = Pieces[static_cast<size_t>(index)].get()) piece->Destroy();
  } else {
    // Clears the track up to and including the piece the character died on.
    for (int i = 0; i <= index; ++i)
      if (LevelPiece* piece = Pieces[static_cast<size_t>(i)].get(); piece && piece->gameObject().activeInHierarchy())
        piece->Destroy();
  }
  EmptyKilledAnimRoot();

  float newBallZ = BallZ;
  if (onAPiece && !nearTheEnd) {
    const LevelPiece* next = Pieces[static_cast<size_t>(index) + 1].get();
    // Puts the character ContinueDistance before the near edge of the next piece: a centre at 20,
    // a Length of 6 and a distance of 2 give 20 - 3 - 2 = 15. The jump can go backwards when the
    // death was close to that edge.
    if (next) newBallZ = next->transform().position().z - next->Length * 0.5f - ContinueDistance;
  }
  const float difference = newBallZ - BallZ;
  MoveItemsBy(difference);

  if (auto* character = ProtectBall.get()) character->ResetOnRewardedWatched();
  if (auto* hole = BlackHole.get()) hole->Resume();
  // The player may have steered the hole anywhere, so it returns to its starting x and y and its
  // starting lead over the character, whose z is now BallZ.
  if (auto* hole = _blackHoleTrans.get())
    hole->SetPosition({_initialBlackHolePos.x, _initialBlackHolePos.y, BallZ + _initialBlackHolePos.z - _initialBallZ});
  if (auto* camera = _camTrans.get()) {
    engine::Tweens::Kill(*camera);
    // MoveItemsBy has shifted a camera that the death move had already displaced, so its pose is
    // set again from the saved one plus the same jump. Of the rotation, just the tilt about x is
    // kept.
    camera->SetPositionAndRotation(_lastCamPos + engine::Vector3{0, 0, difference},
                                   engine::Quaternion::Euler({_lastCamRot.eulerAngles().x, 0, 0}));
  }
}

// Both ends of a piece are excluded: with a centre of 5 and a Length of 4, z 3 and z 7 are
// outside. Where pieces overlap, the later entry wins. When nothing matches, the result is nullptr
// and index is -1.
LevelPiece* Level::FindPieceOnZ(float z, int& index) const {
  index = -1;
  LevelPiece* found = nullptr;
  for (size_t i = 0; i < Pieces.size(); ++i) {
    LevelPiece* piece = Pieces[i].get();
    if (!piece) continue;
    const float centre = piece->transform().position().z;
    const float half = piece->Length * 0.5f;
    if (z > centre - half && z < centre + half) {
      found = piece;
      index = static_cast<int>(i);
    }
  }
  return found;
}

void Level::MoveBitToKilledAnimationRoot(engine::Transform& bit) {
  // Keeping the world position stops the bit from jumping when it changes parent. Without a root
  // it stays under its old one.
  if (auto* root = KilledAnimRoot.get()) bit.SetParent(root, /*worldPositionStays=*/true);
}

void Level::SetTouchEnabled(bool enable) {
  // The hole takes the opposite flag, so enabling touch means preventing nothing.
  if (auto* hole = BlackHole.get()) hole->PreventTouch(!enable);
}

}  // namespace pluxo
