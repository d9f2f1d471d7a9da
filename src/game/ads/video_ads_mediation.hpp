#pragma once

#include <string>

#include "game/ads/rewarded_video_rules.hpp"
#include "game/ads/video_ads_settings.hpp"
#include "game/shared/i_video_ads.hpp"

namespace pluxo {

class RewardedVideoNetwork;

// The rewarded-video service the game uses, over the ad-mediation SDK with zone identifiers
// (PlatformServices::RewardedVideos). It loads a video at start and after every showing, offers
// one while the continue limit allows, and hands a completed video's reward to the game
// controller, once and for the purpose it was shown for.
class VideoAdsMediation : public IVideoAds {
 public:
  // The SDK configuration of this build; the SDK bootstrap sets it before InitAds.
  VideoAdsSettings Settings;

  void InitAds() override;
  void GameEnded(bool won) override;
  void LevelStarted() override;
  bool ShouldOfferRewardedVideo(RewardType type) override;
  void ShowRewarded(RewardType type) override;

  void LoadRewardedVideo();
  // Opens the SDK's test suite with the configuration's Android zones (for developers).
  void StartTestSuite();

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // The configuration the SDK was started with, kept for the test suite.
  const VideoAdsSettings::Platform& config() const { return _config; }
  bool isRetriedOnce() const { return _limit.isRetriedOnce; }

 private:
  void OnRewardedReady(const std::string& zone, const std::string& networkName, double ecpm);
  void OnRewardedFail(const std::string& zone, const std::string& error);
  void OnRewardedShow(const std::string& zone);
  void OnRewardedFailToShow(const std::string& zone, const std::string& error);
  void OnRewardedComplete(const std::string& zone);
  void OnRewardedDismiss(const std::string& zone);
  // False, with one log line, for an event about a zone this service never asked for.
  bool IsRewardedZone(const std::string& zone, const char* event) const;
  bool IsReady() const;

  RewardedVideoNetwork* _network = nullptr;
  VideoAdsSettings::Platform _config;
  std::string _rewardedZone;
  ContinueLimit _limit;
  ShownVideo _shown;
};

}  // namespace pluxo
