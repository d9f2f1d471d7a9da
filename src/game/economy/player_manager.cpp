/*
 * Counts gems in memory during a level and moves them to the stored balance when SaveCollectedGems
 * is called. Changes to the level count end in RefreshProgress, which passes the collected
 * fraction to the game controller if there is one. The balance is not cached, so every operation
 * reads it afresh from the preferences.
 */
#include "game/economy/player_manager.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/game_flow/game_controller.hpp"

namespace pluxo {

namespace {
// Gem sums are kept within 32 bits; a corrupt or huge stored balance never wraps negative.
int ClampedSum(int64_t value) {
  return static_cast<int>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

int PlayerManager::SavedGemAmount() const { return engine::Prefs::GetInt(SavedGemPrefKey, 0); }

void PlayerManager::SetSavedGemAmount(int value) { engine::Prefs::SetInt(SavedGemPrefKey, value); }

void PlayerManager::CollectGem(int amount) {
  // Widened to 64 bits before adding, so the sum cannot overflow before it is clamped.
  _collectedGem = ClampedSum(static_cast<int64_t>(_collectedGem) + amount);
  // A maximum of 0 would hold progress at 0; with 500 instead, 50 collected gems give 0.1.
  if (_maxGemInLevel == 0) _maxGemInLevel = 500;
  RefreshProgress();
}

void PlayerManager::RefreshProgress() {
  float progress = _maxGemInLevel == 0 ? 0.0f : static_cast<float>(_collectedGem) / static_cast<float>(_maxGemInLevel);
  progress = std::clamp(progress, 0.0f, 1.0f);
  if (GameController::Instance) GameController::Instance->SetLevelProgress(progress);
}

void PlayerManager::ResetCollectedGems() {
  engine::Log::Info("[PlayerManager] ResetCollectedGems");
  _collectedGem = 0;
  const std::optional<int> levelGems =
      GameController::Instance ? GameController::Instance->TotalGemCount() : std::nullopt;
  // Without a controller or a known gem count, the previous maximum stays in use.
  if (levelGems) _maxGemInLevel = *levelGems;
  RefreshProgress();
}

void PlayerManager::SaveCollectedGems(int gemMultiplier) {
  _gainedMultiplier = gemMultiplier;
  // Must precede the reset, which zeroes `_collectedGem`. A balance of 100 with 40 collected at
  // multiplier 3 becomes 220.
  SetSavedGemAmount(ClampedSum(SavedGemAmount() + static_cast<int64_t>(gemMultiplier) * _collectedGem));
  ResetCollectedGems();
}

void PlayerManager::SpendGem(int amount, const std::function<void()>& OnSuccessful,
                             const std::function<void()>& OnFailed) {
  SpendGem(amount, {}, OnSuccessful, OnFailed);
}

void PlayerManager::SpendGem(int amount, const std::vector<engine::PreferenceEntry>& alongWith,
                             const std::function<void()>& OnSuccessful, const std::function<void()>& OnFailed) {
  const int balance = SavedGemAmount();
  // Subtracting a negative amount would raise the balance, so it is refused before the balance
  // check.
  if (amount < 0) {
    engine::Log::Error("[PlayerManager] Cannot spend a negative amount (" + std::to_string(amount) + ") of gems");
    if (OnFailed) OnFailed();
    return;
  }
  if (balance < amount) {
    engine::Log::Error("[PlayerManager] You don't have enough gem for this process. You need " +
                       std::to_string(static_cast<int64_t>(amount) - balance) + " more gems.");
    if (OnFailed) OnFailed();
    return;
  }
  std::vector<engine::PreferenceEntry> writes = alongWith;
  writes.push_back({SavedGemPrefKey, balance - amount});
  // The new balance and the caller's entries go into one write, and OnSuccessful runs only after
  // it has succeeded.
  if (!engine::Prefs::SetAll(writes)) {
    engine::Log::Error("[PlayerManager] The new balance could not be stored; nothing was spent");
    if (OnFailed) OnFailed();
    return;
  }
  if (OnSuccessful) OnSuccessful();
}

void PlayerManager::AddGem(int amount, int multiplier) {
  SetSavedGemAmount(ClampedSum(SavedGemAmount() + static_cast<int64_t>(amount) * multiplier));
}

}  // namespace pluxo
