#pragma once

#include "game/shared/i_video_ads.hpp"

namespace pluxo {

// A rewarded-video service that never offers a video; nothing binds it.
class VideoAdsNone : public IVideoAds {
 public:
  void InitAds() override {}
  void GameEnded(bool /*won*/) override {}
  void LevelStarted() override {}
  bool ShouldOfferRewardedVideo(RewardType /*type*/) override { return false; }
  void ShowRewarded(RewardType /*type*/) override {}
};

}  // namespace pluxo
