/*
 * Spends the continue allowance and hands out a shown video's purpose once.
 */
#include "game/ads/rewarded_video_rules.hpp"

namespace pluxo {

bool ContinueLimit::TakeShow(RewardType type, bool videoReady) {
  // Tested first, so a missing video never uses up the continue.
  if (!videoReady) return false;
  if (type != RewardType::Continue) return true;
  if (Blocks()) return false;
  isRetriedOnce = true;
  return true;
}

std::optional<RewardType> ShownVideo::TakeForCompletion() {
  std::optional<RewardType> purpose = _purpose;
  _purpose.reset();
  return purpose;
}

}  // namespace pluxo
