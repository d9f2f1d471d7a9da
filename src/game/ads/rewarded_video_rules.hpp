#pragma once

#include <optional>

#include "game/shared/reward_type.hpp"

namespace pluxo {

// When a rewarded video may be offered and shown, whichever SDK serves it. Within one level
// attempt a continue is paid by video once: after a continue video has been shown, no video is
// offered until the next level start or win, unless the limit is lifted.
struct ContinueLimit {
  // A continue video has been shown since the last level start or win.
  bool isRetriedOnce = false;
  // The "unlimited_rewarded" experiment value.
  bool unlimitedRewarded = false;

  bool Blocks() const { return isRetriedOnce && !unlimitedRewarded; }
  bool MayOffer(bool videoReady) const { return !Blocks() && videoReady; }
  // A skin or gem video whenever one is ready; a continue only within the limit. Showing a
  // continue uses the limit up, whether or not the player then earns the reward.
  bool TakeShow(RewardType type, bool videoReady);
};

// The purpose of the video on screen, so that its completion pays once, for what it was shown
// for, and nothing else does.
class ShownVideo {
 public:
  void Shown(RewardType type) { _purpose = type; }
  // The purpose to pay for a completion, once; nothing when no video is on screen or it has
  // paid already.
  std::optional<RewardType> TakeForCompletion();
  // The video closed or failed to show: a later completion pays nothing.
  void Clear() { _purpose.reset(); }
  bool onScreen() const { return _purpose.has_value(); }

 private:
  std::optional<RewardType> _purpose;
};

}  // namespace pluxo
