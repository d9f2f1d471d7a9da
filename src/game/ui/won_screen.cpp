/*
 * Chooses what a won level offers, shows it and carries out the player's choice. Init is the entry
 * point: it lets SkinManager work on the reward view, derives the state from that view's skin and
 * the current level, and has Render set texts, groups and button listeners to match. The button
 * handlers then lead to a restart or to a video request. A paid skin video comes back through a
 * SkinManager callback, which changes the state and renders again. Gem counts are read from the
 * player manager when needed and not stored here.
 */
#include "game/ui/won_screen.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "game/analytics/analytics.hpp"
#include "game/economy/player_manager.hpp"
#include "game/economy/reward_skin_view.hpp"
#include "game/economy/skin_data.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/shared/i_video_ads.hpp"

namespace pluxo {

namespace {

constexpr const char* AdNotReadyMessage = "Ad is not ready yet. Try again later.";

void SetActive(const engine::Ref<engine::Transform>& group, bool active) {
  if (auto* t = group.get()) t->gameObject().SetActive(active);
}
void SetActive(const engine::Ref<engine::TextLabel>& label, bool active) {
  if (auto* l = label.get()) l->gameObject().SetActive(active);
}
void SetText(const engine::Ref<engine::TextLabel>& label, const std::string& text) {
  if (auto* l = label.get()) l->text = text;
}

// A missing controller or ad service counts as no video, so the two video buttons then end in
// ReportAdNotReady.
bool ShouldOfferRewardedVideo(RewardType type) {
  GameController* game = GameController::Instance;
  IVideoAds* ads = game ? game->Ads.get() : nullptr;
  return ads && ads->ShouldOfferRewardedVideo(type);
}

void ReportAdNotReady(RewardType type) {
  engine::Log::Info(std::string("[WonScreen] No rewarded video ready for ") + RewardTypeName(type));
  if (GameController* game = GameController::Instance) game->ShowInfoText(AdNotReadyMessage);
}

int CollectedGems() {
  GameController* game = GameController::Instance;
  PlayerManager* wallet = game ? game->PlayerManager.get() : nullptr;
  return wallet ? wallet->CollectedGem() : 0;
}

}  // namespace

void WonScreen::Awake() {
  _game = GameController::Instance;
  if (auto* game = _game.get()) _staged = game->IsStagedLevelsEnabled();
}

void WonScreen::Init(int level) {
  // Init can be called before Awake has found the controller. Running it here sets _staged too,
  // which SetLevelText reads next.
  if (!_game) Awake();
  SetLevelText(level);
  SetText(
      CelebrationText,
      CelebrationTextArr[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(CelebrationTextArr.size())))]);
  // Stays false without a reward view, so DecideWinScreenState then ends in Normal, or in Bonus
  // for a bonus level.
  bool isSkinUnlocked = false;
  if (auto* view = RewardSkinView.get())
    SkinManager::OnLevelWon(*view, isSkinUnlocked);
  else
    engine::Log::Warning("[WonScreen] No reward skin view; no skin is offered");
  DecideWinScreenState(isSkinUnlocked);
  if (auto* button = TapToContinueButton.get()) {
    // Init runs again for another won level. Without the clearing, one tap would call
    // OnContinueClicked once for each earlier Init as well.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { OnContinueClicked(); });
  }
  Render(state);
  // Only the state without an offer starts the restart coroutine; in the others the restart comes
  // from a button handler here.
  if (state == WinScreenState::Normal) {
    if (auto* game = _game.get()) game->StartRestartGameplayCoroutine();
  }
  // The callback is stored in SkinManager and can outlive this screen, so it holds a Ref and
  // checks it rather than capturing this. Each Init replaces the previous callback.
  engine::Ref<WonScreen> self(this);
  SkinManager::OnSkinRewardedAdWatchedSuccesfuly = [self] {
    if (auto* screen = self.get()) screen->OnSkinVideoPaid();
  };
}

void WonScreen::OnSkinVideoPaid() {
  const auto* view = RewardSkinView.get();
  const SkinData* skin = view ? view->data : nullptr;
  if (skin) {
    SkinManager::OnUnlockSkin(skin);
    Analytics::OnRewardedShown(RewardType::Skin, skin, false);
  } else {
    engine::Log::Warning("[WonScreen] A skin video paid out, but no skin is offered");
  }
  // Rendering the new state also rebinds the skin button, from requesting a video to activating
  // the skin.
  state = WinScreenState::SkinUnlocked;
  Render(WinScreenState::SkinUnlocked);
}

// Negative levels are bonus levels, and normal levels count from zero. With stages on, -3 reads
// "Stage 3 passed!"; with stages off, 4 reads "Level 5 passed!".
void WonScreen::SetLevelText(int level) {
  if (level < 0)
    SetText(LevelText, _staged ? "Stage " + std::to_string(-level) + " passed!" : "Bonus level passed!");
  else
    SetText(LevelText, _staged ? "Level passed!" : "Level " + std::to_string(level + 1) + " passed!");
}

// Must run after SkinManager::OnLevelWon, since it reads the skin from the reward view. The bonus
// test comes first, so a bonus level shows its gems even when a skin is on offer. A missing skin
// or quest falls back to Normal.
void WonScreen::DecideWinScreenState(bool IsSkinUnlocked) {
  auto* game = _game.get();
  if (game && game->CurrentLevel() < 0) {
    state = WinScreenState::Bonus;
    return;
  }
  const auto* view = RewardSkinView.get();
  const SkinData* skin = view ? view->data : nullptr;
  if (!IsSkinUnlocked || !skin || !skin->questData) {
    state = WinScreenState::Normal;
    return;
  }
  switch (skin->questData->type) {
    case QuestType::RewardedVideo:
      state = WinScreenState::RewardedSkin;
      break;
    case QuestType::ReachLevel:
      state = WinScreenState::SkinUnlocked;
      break;
    case QuestType::MultipleVideoWatch:
    case QuestType::SpendGem:
      engine::Log::Warning("[WonScreen] The skin " + skin->skinName +
                           " is offered after a level by a quest that a level cannot pay; nothing is offered");
      state = WinScreenState::Normal;
      break;
  }
}

void WonScreen::Render(WinScreenState shown) {
  auto* skin = skinButton.get();
  // The same button either activates a skin or requests a video, so the old listener has to go
  // before a state adds its own; otherwise one click would do both.
  if (skin) skin->onClick.RemoveAllListeners();
  struct Look {
    bool rewardView, bonusGroup, celebration;
    const char* tapToContinue;
    float tapToContinueAlpha;
    float backgroundAlpha;
  };
  // Each case fills in the whole look, and it is applied once after the switch. That way, groups
  // left on by the previous state are switched off.
  Look look{};
  switch (shown) {
    case WinScreenState::Normal:
      look = {false, false, true, "Tap to Continue", 1, 90.0f / 255};
      break;
    case WinScreenState::SkinUnlocked:
      look = {true, false, false, "No Thanks", 0.5f, 245.0f / 255};
      if (skin) skin->onClick.AddListener([this] { OnClickSkinRewardSelect(); });
      SetText(buttonText, "USE NOW");
      break;
    case WinScreenState::RewardedSkin:
      look = {true, false, false, "No Thanks", 0.2f, 245.0f / 255};
      if (skin) skin->onClick.AddListener([this] { OnClickSkinRewardWatch(); });
      SetText(buttonText, "<sprite=1 color=FFFFFF> WATCH");
      break;
    case WinScreenState::Bonus: {
      look = {false, true, true, "Claim", 0.2f, 245.0f / 255};
      if (auto* multiply = multiplyWithRewardedButton.get()) {
        multiply->onClick.RemoveAllListeners();
        multiply->onClick.AddListener([this] { OnClickMultiplyGem(); });
      }
      const int collected = CollectedGems();
      SetText(collectedGemText, "<sprite=0>" + std::to_string(collected) + "\nCollected!");
      // With 12 gems collected, the label reads "+36".
      SetText(buttonExtraGemAmount, "+" + std::to_string(collected * 3));
      break;
    }
    default:
      engine::Log::Error("[WonScreen] WinScreenState error. State:" + WinScreenStateName(shown));
      // Leaves before the groups are touched, so an unknown state keeps the previous look, though
      // the skin button has already lost its listener.
      return;
  }
  SetActive(RewardViewGroup, look.rewardView);
  SetActive(BonusLevelEndGroup, look.bonusGroup);
  SetActive(CelebrationText, look.celebration);
  if (auto* label = tapToContinueText.get()) {
    label->text = look.tapToContinue;
    label->color.a = look.tapToContinueAlpha;
  }
  if (auto* background = blackBackground.get()) background->color = {0, 0, 0, look.backgroundAlpha};
}

void WonScreen::OnContinueClicked() {
  auto* game = _game.get();
  if (state == WinScreenState::Bonus) {
    // Read before saving, so that the analytics report does not depend on what SaveCollectedGems
    // does to the count.
    const int collected = CollectedGems();
    if (auto* wallet = game ? game->PlayerManager.get() : nullptr) wallet->SaveCollectedGems(1);
    Analytics::OnBonusLevelEnd(game ? game->CurrentLevel() : 0, collected, false);
    // Requested before the restart below, so that the request is already in place when the restart
    // begins.
    if (game) game->RequestGemCollectAnimation();
  }
  if (game) game->RestartGameplay();
}

void WonScreen::OnClickSkinRewardSelect() {
  if (auto* view = RewardSkinView.get()) SkinManager::ActivateSkin(*view);
  if (auto* game = _game.get()) game->RestartGameplay();
}

void WonScreen::OnClickSkinRewardWatch() {
  if (ShouldOfferRewardedVideo(RewardType::Skin))
    SkinManager::RequestRewardedAd();
  else
    ReportAdNotReady(RewardType::Skin);
}

void WonScreen::OnClickMultiplyGem() {
  if (!ShouldOfferRewardedVideo(RewardType::GemMultiplier)) return ReportAdNotReady(RewardType::GemMultiplier);
  if (auto* game = _game.get()) game->RequestRewardedAd(RewardType::GemMultiplier);
}

}  // namespace pluxo
