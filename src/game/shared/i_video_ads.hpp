#pragma once

#include "engine/scene/component.hpp"
#include "game/shared/reward_type.hpp"

namespace pluxo {

// The rewarded-video service, implemented by the ad back-end components.
class IVideoAds : public engine::Component {
 public:
  virtual void InitAds() = 0;
  virtual void GameEnded(bool won) = 0;
  virtual void LevelStarted() = 0;
  virtual bool ShouldOfferRewardedVideo(RewardType type) = 0;
  virtual void ShowRewarded(RewardType type) = 0;
};

}  // namespace pluxo
