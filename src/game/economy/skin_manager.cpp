#include "game/economy/skin_manager.hpp"

#include "game/game_flow/game_controller.hpp"

namespace pluxo {

std::function<void()> SkinManager::OnSkinRewardedAdWatchedSuccesfuly;

// Until the catalogue is loaded there is nothing to offer, unlock or activate.
void SkinManager::OnLevelWon(RewardSkinView& /*view*/, bool& IsSkinUnlocked) { IsSkinUnlocked = false; }
void SkinManager::OnUnlockSkin(const SkinData* /*data*/) {}
void SkinManager::ActivateSkin(const SkinData* /*data*/) {}
void SkinManager::ActivateSkin(RewardSkinView& /*view*/) {}
const HoleSkinData* SkinManager::GetSavedHoleSkin() { return nullptr; }

void SkinManager::RequestRewardedAd() {
  if (GameController* game = GameController::Instance) game->RequestRewardedAd(RewardType::Skin);
}

}  // namespace pluxo
