/*
 * Runs the game flow as a state machine: a touch starts a waiting level, Died or Won ends it, and
 * RestartGameplay prepares the next try. Each step is passed on to the level, the screens, the ads
 * and the analytics. Awake reads the stored level and the experiment values that Start needs to
 * build the track. A finished rewarded video is first noted in two shared atomics, and the next
 * Update pays it out. Negative level numbers stand for bonus levels throughout, and the next level
 * is stored at the moment of winning.
 */
#include "game/game_flow/game_controller.hpp"

#include <utility>

#include "engine/assets/asset_database.hpp"
#include "engine/platform/screen.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "game/analytics/analytics.hpp"
#include "game/analytics/fps_counter.hpp"
#include "game/analytics/kestro_ab_primitive.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/camera_shake.hpp"
#include "game/black_hole/fever.hpp"
#include "game/black_hole/taptic_handler.hpp"
#include "game/character/protect_ball.hpp"
#include "game/devtools/debug_tools.hpp"
#include "game/economy/player_manager.hpp"
#include "game/economy/skin_data.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/level/level.hpp"
#include "game/level/level_creator.hpp"
#include "game/level/level_piece.hpp"
#include "game/native/taptic_manager.hpp"
#include "game/platform/platform_services.hpp"
#include "game/shared/i_video_ads.hpp"
#include "game/shared/kestro_coroutine.hpp"
#include "game/ui/color_controller.hpp"
#include "game/ui/loading_ui.hpp"
#include "game/ui/rate_popup.hpp"
#include "game/ui/settings_controller.hpp"
#include "game/ui/start_screen.hpp"
#include "game/ui/ui_controller.hpp"

namespace pluxo {

GameController* GameController::Instance = nullptr;
// Set when a video finishes and taken by Update. Being atomic, the pair may be written from
// another thread than the one that runs Update.
std::atomic<bool> GameController::_runRewardedCallback{false};
std::atomic<int> GameController::_finishedRewardType{GameController::NoPurpose};

namespace {

constexpr float LoadingOverlaySeconds = 4.0f;

// Keeps `value` when it fits a level number; otherwise logs and gives `fallback`.
int NarrowLevel(int64_t value, int fallback, const char* what) {
  // Callers compute in 64 bits, so a product of two ints arrives here intact and can be checked
  // before it is narrowed.
  if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
    return static_cast<int>(value);
  engine::Log::Error(std::string("[GameController] ") + what + " " + std::to_string(value) +
                     " is out of range; using " + std::to_string(fallback));
  return fallback;
}

}  // namespace

GameController::GameController() : _modifiedScreenWidth(static_cast<float>(engine::Screen::width())) {}

GameController::~GameController() {
  // OnDestroy sets the handle to -1, so this acts only if that has not run. The log listener
  // captures this object and must not outlive it.
  if (_logSubscription >= 0) engine::Log::Unsubscribe(_logSubscription);
  if (Instance == this) Instance = nullptr;
}

int GameController::CurrentStage() const {
  // A bonus level's stage is its number without the sign: -2 is stage 2. The smallest int has no
  // positive counterpart, hence the clamp to the largest.
  if (_currentLevel < 0)
    return -static_cast<int64_t>(_currentLevel) > std::numeric_limits<int32_t>::max()
               ? std::numeric_limits<int32_t>::max()
               : -_currentLevel;
  // Integer division: levels 0 to 2 are stage 1, levels 3 to 5 stage 2.
  return _currentLevel / 3 + 1;
}

// With an interval of 3, level 7 is in stage 3, which starts at 3 * 2 = 6. If the result does not
// fit, the current level is kept.
int GameController::StageStart() const {
  return NarrowLevel(static_cast<int64_t>(BonusLevelInterval) * (CurrentStage() - 1), _currentLevel, "Stage start");
}

// With an interval of 3, winning level 1 leads to 2, winning 2 leads to bonus level -1, and
// winning -1 leads to 3. In the same way 5 leads to -2 and -2 to 6. The interval must not be zero,
// which Awake sees to.
int GameController::CalculateNextLevelOnLevelWon(int level) const {
  const int64_t interval = BonusLevelInterval;
  if (level < 0) return NarrowLevel(-static_cast<int64_t>(level) * interval, level, "Next level");
  const int64_t n = static_cast<int64_t>(level) + 1;
  return NarrowLevel(n % interval == 0 ? -(n / interval) : n, level, "Next level");
}

int GameController::GetGameplayAb() const { return 1; }

void GameController::Awake() {
  if (!Instance) {
    Instance = this;
  } else if (Instance != this) {
    // The first controller stays; a second one removes its whole object and skips the rest of the
    // setup.
    scene().Destroy(gameObject());
    return;
  }
  if (BonusLevelInterval < 1) {
    engine::Log::Error("[GameController] BonusLevelInterval " + std::to_string(BonusLevelInterval) +
                       " is below 1; using 1");
    // The interval is a divisor in CalculateNextLevelOnLevelWon, so zero would break the first
    // win.
    BonusLevelInterval = 1;
  }
  LogUnsetReferences();
  scene().time.targetFrameRate = 60;
  _modifiedScreenWidth = static_cast<float>(engine::Screen::width());
  KestroCoroutine::RunDelayed(*this, LoadingOverlaySeconds, [this] { OnAdLoadingFinished(); });

  const int stored = engine::Prefs::GetInt(LevelPrefKey, 0);
  _currentLevel = stored;
  // With the flag set, a stored bonus level is left behind: -2 with an interval of 3 starts at
  // level 6. Without it the bonus level is played again. Only the field changes here, not the
  // stored value.
  if (stored < 0 && ContinueBonusLevelAfterKill)
    _currentLevel = NarrowLevel(-static_cast<int64_t>(stored) * BonusLevelInterval, 0, "Stored level");

  Ab = std::make_unique<KestroABPrimitive>();
  // Takes the level as corrected above, and has to come before the experiment values are read
  // below.
  Ab->Init(_currentLevel);
  _stagedLevelsEnabled = Ab->GetInt("staged_levels_2") > 0;

  if (auto* cameraObject = CameraGo.get()) {
    if (auto* camera = cameraObject->GetComponent<engine::Camera>())
      camera->fieldOfView = static_cast<float>(Ab->GetInt("cam_fov"));
    else
      engine::Log::Warning("[GameController] CameraGo has no camera; the field of view stays");
    _cameraShake = cameraObject->GetComponent<CameraShake>();
  }
  _fpsCounter = GetComponent<FpsCounter>();

  if (auto* settings = Settings.get()) settings->Init();
  DebugTools::Init();
}

void GameController::LogUnsetReferences() const {
  // The level runner and the level creator are reported when the track cannot be built.
  const std::pair<const char*, bool> references[] = {
      {"CameraGo", static_cast<bool>(CameraGo)},           {"ColorController", static_cast<bool>(ColorController)},
      {"Settings", static_cast<bool>(Settings)},           {"LoadingUI", static_cast<bool>(LoadingUI)},
      {"PlayerManager", static_cast<bool>(PlayerManager)}, {"SecondLight", static_cast<bool>(SecondLight)},
  };
  // Warns without stopping anything; the uses of these references in the flow test them for null.
  for (const auto& [name, isSet] : references)
    if (!isSet) engine::Log::Warning(std::string("[GameController] ") + name + " is not set in the scene");
}

void GameController::OnEnable() {
  // Disabling does not unsubscribe, so this check keeps a second enabling from adding a second
  // listener.
  if (_logSubscription < 0) {
    // Create the reporter before listening: a line logged while it is being created would
    // otherwise ask for it again from inside its own creation.
    PlatformServices::Crashes();
    _logSubscription = engine::Log::Subscribe([this](const std::string& text, const std::string& stackTrace,
                                                     engine::LogLevel level) { LogCallback(text, stackTrace, level); });
  }
}

void GameController::OnDestroy() {
  if (_logSubscription >= 0) engine::Log::Unsubscribe(_logSubscription);
  _logSubscription = -1;
  // A duplicate removed by Awake is not the registered instance, so its end leaves the surviving
  // controller in place.
  if (Instance == this) Instance = nullptr;
}

void GameController::Start() {
  Ads = scene().FindObjectOfType<IVideoAds>();
  _ui = UiController::Instance;
  if (auto* ui = _ui.get()) ui->UpdateLevel(_currentLevel);

  auto* creator = LevelCreator.get();
  auto* level = Level.get();
  if (creator && level) {
    // Set before Init, so the creator can ask for the value from then on. The Ref lets it answer 0
    // once the controller is gone.
    creator->LevelDataExperimentValue = [self = engine::Ref<GameController>(this)] {
      auto* game = self.get();
      return game && game->Ab ? game->Ab->GetInt("level_data_2") : 0;
    };
    creator->Init();
    level->ResetLevelToReplay(creator->GetLevelMeta(_currentLevel));
  } else {
    engine::Log::Error("[GameController] No level runner or level creator set; the track is not built");
  }
  if (auto* loading = LoadingUI.get()) loading->Show();
  SetTouchEnabled(false);
  // A bonus level is played without the protected character.
  SetCharacterVisibility(_currentLevel < 0);
}

void GameController::OnAdLoadingFinished() {
  auto* loading = LoadingUI.get();
  // A repeated call finds the overlay hidden and stops, so it cannot turn touch on behind an open
  // skin screen or popup.
  if (!loading || !loading->gameObject().activeSelf()) return;
  loading->Hide();
  SetTouchEnabled(true);
}

void GameController::Update() {
  // Reads and clears the flag in one step, so a noted payout is handled once.
  if (!_runRewardedCallback.exchange(false)) return;
  const int paidFor = _finishedRewardType.exchange(NoPurpose);
  // A service that does not say what the video was for gets the type asked for last.
  HandleRewardedCallback(paidFor == NoPurpose ? rewardType : static_cast<RewardType>(paidFor));
}

// A touch counts in two cases only: it starts a waiting level, or it sets the level moving again
// after a paid continue. Other touches fall through.
void GameController::OnTouchDown() {
  if (_gameState == State::WaitingToStart) {
    _gameState = State::Playing;
    if (auto* level = Level.get()) level->StartLevel(false);
    if (auto* ads = Ads.get()) ads->LevelStarted();
    // Cleared at the start, so the count covers this run alone.
    if (auto* wallet = PlayerManager.get()) wallet->ResetCollectedGems();
    if (auto* ui = _ui.get()) ui->UpdateUi(State::Playing);
    Analytics::OnLevelStarted(_currentLevel);
    if (_currentLevel < 0) Analytics::OnBonusLevelStart(_currentLevel, Level ? Level->TotalGemCount : 0);
    if (auto* fps = _fpsCounter.get()) fps->CollectAverageFps();
  } else if (_waitingRewardedResetState) {
    _waitingRewardedResetState = false;
    if (auto* ui = _ui.get()) ui->ShowTutorialAfterRewardedReset(false);
    if (auto* level = Level.get()) level->StartLevel(true);
    if (auto* fps = _fpsCounter.get()) fps->CollectAverageFps();
  }
}

void GameController::Died(engine::Vector3 killerItemPos) {
  // A second hit, or a hit after the win, is ignored; otherwise one level could end twice.
  if (_gameState != State::Playing) return;
  auto* level = Level.get();
  BlackHole* hole = level ? level->BlackHole.get() : nullptr;
  Fever* fever = hole ? hole->Fever.get() : nullptr;
  // Fever makes the character immune, so the state must not have changed before this test.
  if (fever && fever->IsInFever) return;

  _gameState = State::Dead;
  if (auto* ui = _ui.get()) ui->UpdateUi(State::Dead);
  if (auto* shake = _cameraShake.get()) shake->ShakeIt();
  if (level) level->Died(killerItemPos);
  TapticHandler::Died();
  if (auto* ads = Ads.get()) ads->GameEnded(false);

  // The call demands an index, but only the piece itself is used, to name the place of death in
  // the event.
  int pieceIndex = -1;
  LevelPiece* piece = level ? level->FindPieceOnZ(level->BallZ, pieceIndex) : nullptr;
  Analytics::OnLevelFailed(_currentLevel, piece ? piece->gameObject().name : std::string("N-A"));

  StartDeathSlowMotion();
}

void GameController::Won() {
  if (_gameState != State::Playing) return;
  _gameState = State::Won;
  if (auto* ui = _ui.get()) ui->UpdateUi(State::Won);
  if (auto* fps = _fpsCounter.get()) fps->SendFpsCounts();
  // Sent before the level number moves on, so the event carries the level just passed.
  Analytics::OnLevelPassed(_currentLevel);

  _currentLevel = CalculateNextLevelOnLevelWon(_currentLevel);
  // Stored at once, so leaving the game on the win screen does not lose the win.
  engine::Prefs::SetInt(LevelPrefKey, _currentLevel);
  if (auto* ads = Ads.get()) ads->GameEnded(true);

  // The number is already that of the next level: with an interval of 3, the popup comes after
  // winning level 9, and below after winning bonus level -1.
  if (_currentLevel == 10) ShowRatePopup(false);
  if (_currentLevel == 3) ShowRatePopup(false);
}

void GameController::RestartGameplay() {
  // Accepts a finished level only, so a late or repeated call cannot reset one that is being
  // played or already waiting.
  if (_gameState != State::Dead && _gameState != State::Won) return;
  if (auto* settings = Settings.get(); settings && settings->VibrationOn) KestroNative::TapticManager::Selection();
  SetCharacterVisibility(_currentLevel < 0);
  ResetAfterLevelEnd();
}

void GameController::ResetAfterLevelEnd() {
  auto* level = Level.get();
  auto* creator = LevelCreator.get();
  if (_gameState == State::Dead) {
    // This experiment value sends a failed player back to the start of the stage: level 7 with an
    // interval of 3 restarts at 6. With other values the same level is replayed, which needs no
    // new level data.
    if (Ab->GetInt("staged_levels_2") == 2) {
      _currentLevel = StageStart();
      if (level && creator) level->ResetLevelToReplay(creator->GetLevelMeta(_currentLevel));
    } else if (level) {
      level->ResetLevelToReplay();
    }
  } else if (_gameState == State::Won) {
    // Won has already advanced the number, so this loads the next level.
    if (level && creator) level->ResetLevelToReplay(creator->GetLevelMeta(_currentLevel));
    if (auto* colors = ColorController.get()) colors->OnLevelPassed();
  }
  // Changed only after the branches above, which choose by the old state.
  _gameState = State::WaitingToStart;
  if (auto* ui = _ui.get()) {
    ui->UpdateUi(State::WaitingToStart);
    ui->UpdateLevel(_currentLevel);
  }
}

void GameController::RequestRewardedAd(RewardType type) {
  // Remembered for Update, which falls back on it when the payout names no purpose.
  rewardType = type;
  if (auto* ads = Ads.get())
    ads->ShowRewarded(type);
  else
    engine::Log::Warning("[GameController] No rewarded-video service; nothing shown");
}

void GameController::OnRewardedFinished() { RaiseRewardedCallback(NoPurpose); }

void GameController::OnRewardedFinished(RewardType paidFor) { RaiseRewardedCallback(static_cast<int>(paidFor)); }

void GameController::RaiseRewardedCallback(int paidFor) {
  engine::Log::Info("OnRewardedFinished");
  // The purpose is stored before the flag, because Update tests the flag first and must then find
  // the matching purpose.
  _finishedRewardType.store(paidFor);
  _runRewardedCallback.store(true);
}

void GameController::HandleRewardedCallback(RewardType type) {
  const char* typeName = RewardTypeName(type);
  // The purpose travelled as a plain int, so a value that has no name is turned away here before
  // the switch.
  if (!typeName) {
    engine::Log::Error("HandleRewardedCallback Type:" + std::to_string(static_cast<int>(type)) +
                       " is not a reward type; nothing is paid");
    return;
  }
  engine::Log::Info(std::string("HandleRewardedCallback Type:") + typeName);
  // A continue resumes a death and a gem multiplier banks a win: paid once the game has left
  // that end (a restart, a claim), either would pay for a level that is over.
  const bool stillDue = type == RewardType::Continue        ? _gameState == State::Dead
                        : type == RewardType::GemMultiplier ? _gameState == State::Won
                                                            : true;
  if (!stillDue) {
    engine::Log::Warning(std::string("[GameController] The ") + typeName +
                         " video paid out after its level end was over; nothing is paid");
    return;
  }
  switch (type) {
    case RewardType::GemMultiplier: {
      auto* wallet = PlayerManager.get();
      // Reported before the gems are banked, so the event carries the count as collected.
      Analytics::OnBonusLevelEnd(_currentLevel, wallet ? wallet->CollectedGem() : 0, true);
      if (wallet) wallet->SaveCollectedGems(3);
      Analytics::OnRewardedShown(RewardType::GemMultiplier, nullptr, false);
      RequestGemCollectAnimation();
      // The check above has made sure of the Won state, which is one of the two that
      // RestartGameplay accepts.
      RestartGameplay();
      break;
    }
    case RewardType::Skin:
      if (SkinManager::OnSkinRewardedAdWatchedSuccesfuly)
        SkinManager::OnSkinRewardedAdWatchedSuccesfuly();
      else
        engine::Log::Warning("[GameController] A skin video paid out, but no screen waits for it");
      break;
    case RewardType::Continue:
      // Back to Playing without passing through the waiting state, so no second level start is
      // reported.
      _gameState = State::Playing;
      if (auto* level = Level.get()) level->ResetOnRewardedWatched();
      if (auto* ui = _ui.get()) {
        ui->UpdateUi(State::Playing);
        ui->ShowTutorialAfterRewardedReset(true);
      }
      Analytics::OnRewardedShown(RewardType::Continue, nullptr, false);
      // The next touch sees this flag and calls StartLevel(true), which continues the run instead
      // of starting it afresh.
      _waitingRewardedResetState = true;
      break;
  }
}

float GameController::BallZ() const {
  auto* level = Level.get();
  return level ? level->BallZ : 0;
}

ProtectBall* GameController::Character() const {
  auto* level = Level.get();
  return level ? level->ProtectBall.get() : nullptr;
}

std::optional<int> GameController::TotalGemCount() const {
  auto* level = Level.get();
  // An empty result means that there is no level, which differs from a level with zero gems.
  return level ? std::optional<int>(level->TotalGemCount) : std::nullopt;
}

void GameController::StartRestartGameplayCoroutine() {
  if (auto* level = Level.get()) level->StartRestartGameplayCoroutine();
}

void GameController::SetTouchEnabled(bool enabled) {
  if (auto* level = Level.get()) level->SetTouchEnabled(enabled);
}

void GameController::SetCharacterVisibility(bool isBonusLevel) {
  if (auto* character = Character()) character->gameObject().SetActive(!isBonusLevel);
}

void GameController::ChangeCharacterSkin(const SkinData& skin) {
  if (ProtectBall* character = Character())
    character->ChangeSkin(skin);
  else
    engine::Log::Warning("[GameController] No character to put the skin \"" + skin.skinName + "\" on");
}

void GameController::SetHoleTexture(std::shared_ptr<engine::Texture> texture) {
  if (auto* colors = ColorController.get()) colors->SetHoleTexture(std::move(texture));
}

void GameController::OnSkinSelected(const SkinData* skin) { Analytics::OnSkinSelected(skin); }
void GameController::OnSkinPurchase(const SkinData* skin) { Analytics::OnSkinPurchase(skin); }
void GameController::OnSkinRewardedShown(const SkinData* skin) {
  Analytics::OnRewardedShown(RewardType::Skin, skin, true);
}

void GameController::SetLevelProgress(float progress) {
  if (auto* ui = _ui.get()) ui->UpdateLevelProgress(progress);
}

void GameController::ShowInfoText(const std::string& text) {
  if (auto* ui = _ui.get()) ui->ShowInfoText(text);
}

void GameController::MoveBitToKilledAnimationRoot(engine::Transform& bit) {
  if (auto* level = Level.get()) level->MoveBitToKilledAnimationRoot(bit);
}

void GameController::RequestGemCollectAnimation() {
  auto* ui = _ui.get();
  if (auto* start = ui ? ui->StartScreen.get() : nullptr) start->RequestSpawnGems();
}

void GameController::ShowRatePopup(bool voluntary) {
  // An unset key reads as -1, so the popup can appear only until a rating is stored.
  if (engine::Prefs::GetInt(RatedOncePrefKey, -1) != -1) return;
  SetTouchEnabled(false);
  engine::SceneObject* popupObject = engine::AssetDatabase::Instance().Instantiate("RatePopup");
  RatePopup* popup = popupObject ? popupObject->GetComponent<RatePopup>() : nullptr;
  if (!popup) {
    engine::Log::Error("[GameController] The \"RatePopup\" template is missing or has no RatePopup; not shown");
    // A template that lacks the component has still been created and must be removed, and touch
    // has to come back as no popup will return it.
    if (popupObject) scene().Destroy(*popupObject);
    SetTouchEnabled(true);
    return;
  }
  // The exit callback may run after the controller or the popup is gone, so it holds Refs and
  // tests each.
  engine::Ref<GameController> self(this);
  engine::Ref<engine::SceneObject> instance(popupObject);
  // Set before Show, so the callback is in place as soon as the player can leave the popup.
  popup->SetOnExit([self, instance] {
    if (auto* game = self.get()) game->SetTouchEnabled(true);
    if (auto* object = instance.get()) object->scene().Destroy(*object);
  });
  popup->Show(voluntary);
}

void GameController::OnRatedOnce() {
  // Ends both the popup and the rate button for later sessions, since each checks this key.
  engine::Prefs::SetInt(RatedOncePrefKey, 1);
  if (auto* ui = _ui.get()) ui->HideRateButton();
}

bool GameController::ShouldShowRateButton() const { return engine::Prefs::GetInt(RatedOncePrefKey, -1) != 1; }

void GameController::SetDevicePerformance(bool isHigh) {
  // Lets through level 1 and those one short of a multiple of 5, such as 4, 9 and 14; bonus level
  // -1 passes too, as its sum is 0. The sum is taken in 64 bits, so the largest int cannot
  // overflow.
  if (_currentLevel != 1 && (static_cast<int64_t>(_currentLevel) + 1) % 5 != 0) return;
  if (auto* light = SecondLight.get()) light->SetActive(isHigh);
}

void GameController::SetQualityLevel(int quality) {
  if (auto* light = SecondLight.get()) light->SetActive(quality > 1);
}

void GameController::LogCallback(const std::string& text, const std::string& /*stackTrace*/,
                                 engine::LogLevel /*logType*/) {
  PlatformServices::Crashes().Log(text);
}

void GameController::StartDeathSlowMotion() {
  engine::Time& time = scene().time;
  // A death while the last slow motion still runs keeps the steps saved before it.
  if (_slowMotion.IsActive()) {
    _slowMotion.Kill();
  } else {
    // Saved only while no slow motion runs; otherwise the shortened steps would be taken for the
    // normal ones and stay for good.
    _savedFixedDeltaTime = time.fixedDeltaTime;
    _savedMaximumDeltaTime = time.maximumDeltaTime;
  }
  time.timeScale = 0.25f;
  time.maximumDeltaTime = _savedMaximumDeltaTime * 0.25f;
  // Halved rather than quartered: a step of 0.02 becomes 0.01, so at quarter speed 25 steps run
  // per real second instead of 50.
  time.fixedDeltaTime = _savedFixedDeltaTime * 0.5f;

  auto* tweens = scene().GetSystem<engine::TweenManager>();
  if (!tweens) tweens = &scene().AddSystem<engine::TweenManager>();
  engine::Ref<GameController> self(this);
  // Holds quarter speed for one second, then climbs to full speed over another. It runs in real
  // time, since otherwise the slowed clock would stretch the tween that is meant to end the
  // slowness.
  _slowMotion = tweens
                    ->Number(
                        0.25f, 1.0f, 1.0f,
                        [self](float value) {
                          if (auto* game = self.get()) game->scene().time.timeScale = value;
                        },
                        *this)
                    .SetDelay(1.0f)
                    .SetRealTime()
                    .OnComplete([self] {
                      if (auto* game = self.get()) {
                        // The steps come back only on completion; a tween killed by another death
                        // leaves that to its successor, which uses the same saved values.
                        game->scene().time.fixedDeltaTime = game->_savedFixedDeltaTime;
                        game->scene().time.maximumDeltaTime = game->_savedMaximumDeltaTime;
                      }
                    });
}

}  // namespace pluxo
