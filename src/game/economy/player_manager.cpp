#include "game/economy/player_manager.hpp"

#include "engine/prefs/prefs.hpp"

namespace pluxo {

int PlayerManager::SavedGemAmount() const { return engine::Prefs::GetInt(SavedGemPrefKey, 0); }

void PlayerManager::SetSavedGemAmount(int value) { engine::Prefs::SetInt(SavedGemPrefKey, value); }

void PlayerManager::ResetCollectedGems() {}

void PlayerManager::SaveCollectedGems(int /*gemMultiplier*/) {}

}  // namespace pluxo
