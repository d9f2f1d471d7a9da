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

// The video on screen and the purpose it was shown for, so that its completion pays once, for
// what it was shown for, and nothing else does. A video stays on screen from its showing to its
// close (or failure to show), also after it has paid.
class ShownVideo {
 public:
  void Shown(RewardType type) {
    _onScreen = true;
    _purpose = type;
  }
  // The purpose to pay for a completion, once; nothing when no video is on screen or it has
  // paid already.
  std::optional<RewardType> TakeForCompletion();
  // The video closed or failed to show: a later completion pays nothing.
  void Clear() {
    _onScreen = false;
    _purpose.reset();
  }
  bool onScreen() const { return _onScreen; }

 private:
  bool _onScreen = false;
  std::optional<RewardType> _purpose;
};

}  // namespace pluxo
