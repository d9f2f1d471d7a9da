#pragma once

#include "engine/scene/component.hpp"

namespace pluxo {

// The gem wallet: gems collected in the current level, and the saved balance.
class PlayerManager : public engine::Component {
 public:
  static constexpr const char* SavedGemPrefKey = "SavedGemKey";

  int CollectedGem() const { return _collectedGem; }
  void SetCollectedGem(int value) { _collectedGem = value; }
  int GainedMultiplier() const { return _gainedMultiplier; }
  void SetGainedMultiplier(int value) { _gainedMultiplier = value; }
  // The balance, read from and written to the preference store each time.
  int SavedGemAmount() const;
  void SetSavedGemAmount(int value);

  void ResetCollectedGems();
  void SaveCollectedGems(int gemMultiplier);

 private:
  int _collectedGem = 0;
  int _gainedMultiplier = 1;
};

}  // namespace pluxo
