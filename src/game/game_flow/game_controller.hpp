#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"
#include "game/shared/game_state.hpp"
#include "game/shared/reward_type.hpp"

namespace engine {
class Texture;
}

namespace pluxo {

struct SkinData;
class CameraShake;
class ColorController;
class FpsCounter;
class IVideoAds;
class KestroABPrimitive;
class Level;
class LevelCreator;
class LoadingUI;
class PlayerManager;
class ProtectBall;
class SettingsController;
class UiController;

// Owner of the game's flow: the current level and its number, the play state, what a touch,
// a death or a win does, and how a rewarded video's reward is paid. One per scene.
class GameController : public engine::Component {
 public:
  static GameController* Instance;
  static constexpr const char* LevelPrefKey = "LevelKey";
  static constexpr const char* RatedOncePrefKey = "RatedOnce";

  // Scene-set values.
  int BonusLevelInterval = 3;
  bool ContinueBonusLevelAfterKill = false;
  engine::Ref<engine::SceneObject> CameraGo;
  engine::Ref<pluxo::LevelCreator> LevelCreator;
  engine::Ref<pluxo::ColorController> ColorController;
  engine::Ref<pluxo::Level> Level;
  engine::Ref<SettingsController> Settings;
  engine::Ref<pluxo::LoadingUI> LoadingUI;
  engine::Ref<pluxo::PlayerManager> PlayerManager;
  engine::Ref<engine::SceneObject> SecondLight;

  engine::Ref<IVideoAds> Ads;
  std::unique_ptr<KestroABPrimitive> Ab;
  RewardType rewardType = RewardType::Continue;

  GameController();
  ~GameController() override;

  State GameState() const { return _gameState; }
  void SetGameState(State state) { _gameState = state; }
  int CurrentLevel() const { return _currentLevel; }
  void SetCurrentLevel(int level) { _currentLevel = level; }
  // Normal level L: L / 3 + 1; bonus level -k: k.
  int CurrentStage() const;
  // First normal level of the current stage.
  int StageStart() const;
  // The level that follows `level` once it is won.
  int CalculateNextLevelOnLevelWon(int level) const;

  bool IsStagedLevelsEnabled() const { return _stagedLevelsEnabled; }
  // Always 1, whatever the experiment says.
  int GetGameplayAb() const;
  float GetModifiedScreenWidth() const { return _modifiedScreenWidth; }

  void OnTouchDown();
  void Died(engine::Vector3 killerItemPos);
  void Won();
  void RestartGameplay();
  void RequestRewardedAd(RewardType type);
  // May be called from an SDK thread: only raises the hand-over flag. The reward paid is that of
  // the last request, `rewardType`.
  static void OnRewardedFinished();
  // The same for a video whose purpose the rewarded-video service knows: that purpose is paid,
  // whatever was requested since.
  static void OnRewardedFinished(RewardType paidFor);

  // What every game folder asks of the level runner, without depending on it.
  // The character's z as the level runner keeps it; 0 without a level runner.
  float BallZ() const;
  // The protected character; nullptr without a level runner or character.
  pluxo::ProtectBall* Character() const;
  // Gems of the built level; nothing without a level runner.
  std::optional<int> TotalGemCount() const;
  // The level runner's delayed restart of a won level; nothing without a level runner.
  void StartRestartGameplayCoroutine();
  // What the skin catalogue asks of the character, the colour controller and analytics,
  // without depending on them: a ball or kid skin put on the character, a hole skin's texture
  // on the hole's material, the skin-selected event.
  void ChangeCharacterSkin(const SkinData& skin);
  void SetHoleTexture(std::shared_ptr<engine::Texture> texture);
  static void OnSkinSelected(const SkinData* skin);
  // The skin screen's events: a skin bought with gems, a skin video paid out.
  static void OnSkinPurchase(const SkinData* skin);
  static void OnSkinRewardedShown(const SkinData* skin);

  void SetTouchEnabled(bool enabled);
  void SetCharacterVisibility(bool isBonusLevel);
  void SetLevelProgress(float progress);
  void ShowInfoText(const std::string& text);
  void MoveBitToKilledAnimationRoot(engine::Transform& bit);
  void RequestGemCollectAnimation();
  void ShowRatePopup(bool voluntary);
  void OnRatedOnce();
  bool ShouldShowRateButton() const;
  void SetDevicePerformance(bool isHigh);
  void SetQualityLevel(int quality);

  // Forwards the text of an engine log line to the crash reporter.
  void LogCallback(const std::string& text, const std::string& stackTrace, engine::LogLevel logType);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnAdLoadingFinished();
  // One warning per scene reference that is not set.
  void LogUnsetReferences() const;
  void ResetAfterLevelEnd();
  static void RaiseRewardedCallback(int paidFor);
  void HandleRewardedCallback(RewardType type);
  void StartDeathSlowMotion();

  State _gameState = State::WaitingToStart;
  int _currentLevel = std::numeric_limits<int32_t>::min();
  engine::Ref<CameraShake> _cameraShake;
  engine::Ref<UiController> _ui;
  engine::Ref<FpsCounter> _fpsCounter;
  static std::atomic<bool> _runRewardedCallback;
  // The purpose that came with the completion; NoPurpose for the last requested one.
  static constexpr int NoPurpose = -1;
  static std::atomic<int> _finishedRewardType;
  bool _waitingRewardedResetState = false;
  float _modifiedScreenWidth = 0;
  bool _stagedLevelsEnabled = false;
  int _logSubscription = -1;
  // The death slow motion and the steps it changed.
  engine::Tween _slowMotion;
  float _savedFixedDeltaTime = 0;
  float _savedMaximumDeltaTime = 0;
};

}  // namespace pluxo
