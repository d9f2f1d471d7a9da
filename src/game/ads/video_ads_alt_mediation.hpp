#pragma once

#include <string>

#include "game/ads/rewarded_video_rules.hpp"
#include "game/ads/video_ads_settings.hpp"
#include "game/shared/i_video_ads.hpp"

namespace pluxo {

class RewardedVideoNetwork;

// The same service over the second mediation SDK (PlatformServices::AltRewardedVideos), which is
// started with an application key and its ad units and loads rewarded videos on its own. Its
// continue limit is class-wide, shared by every instance.
class VideoAdsAltMediation : public IVideoAds {
 public:
  static constexpr const char* RewardedVideoAdUnit = "RewardedVideo";
  static constexpr const char* Placement = "DefaultRewardedVideo";

  // The SDK configuration of this build; set before InitAds.
  VideoAdsSettings Settings;

  void InitAds() override;
  void GameEnded(bool won) override;
  void LevelStarted() override;
  bool ShouldOfferRewardedVideo(RewardType type) override;
  void ShowRewarded(RewardType type) override;

  void LoadRewardedVideo();
  void OnApplicationPause(bool paused) override;

  static bool isRetriedOnce() { return _limit.isRetriedOnce; }
  // Back to a fresh process's limit.
  static void ResetLimit() { _limit = {}; }

 private:
  bool IsAvailable() const;

  static ContinueLimit _limit;
  RewardedVideoNetwork* _network = nullptr;
  ShownVideo _shown;
};

}  // namespace pluxo
