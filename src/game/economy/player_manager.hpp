#pragma once

#include <functional>
#include <vector>

#include "engine/prefs/preference_store.hpp"

#include "engine/scene/component.hpp"

namespace pluxo {

// The gem wallet: the gems collected in the level being played (in memory only) and the
// saved balance (in the preference store, read and written each time).
class PlayerManager : public engine::Component {
 public:
  static constexpr const char* SavedGemPrefKey = "SavedGemKey";

  int CollectedGem() const { return _collectedGem; }
  void SetCollectedGem(int value) { _collectedGem = value; }
  int GainedMultiplier() const { return _gainedMultiplier; }
  void SetGainedMultiplier(int value) { _gainedMultiplier = value; }
  int MaxGemInLevel() const { return _maxGemInLevel; }
  int SavedGemAmount() const;
  void SetSavedGemAmount(int value);

  // A gem bit worth `amount` was swallowed.
  void CollectGem(int amount);
  // Start of a level: nothing collected yet, out of the level's gem count.
  void ResetCollectedGems();
  // Banks the collected gems `gemMultiplier` times, then starts counting afresh.
  void SaveCollectedGems(int gemMultiplier);
  // Pays `amount` from the balance; exactly one of the two actions runs. A negative amount, or a
  // balance the store could not write, spends nothing and fails.
  void SpendGem(int amount, const std::function<void()>& OnSuccessful, const std::function<void()>& OnFailed);
  // As above, writing `alongWith` in the same store transaction as the new balance: after a
  // failed write neither changed.
  void SpendGem(int amount, const std::vector<engine::PreferenceEntry>& alongWith,
                const std::function<void()>& OnSuccessful, const std::function<void()>& OnFailed);
  void AddGem(int amount, int multiplier);
  // Reports the collected fraction to the level progress display.
  void RefreshProgress();

 private:
  int _collectedGem = 0;
  int _gainedMultiplier = 1;
  int _maxGemInLevel = 1200;
};

}  // namespace pluxo
