// The same service over the second SDK: a class-wide continue limit, loads left to the SDK.
#include "game/ads/video_ads_alt_mediation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "video_ads_fixture.hpp"

using pluxo::RewardType;
using pluxo::State;
using pluxo::VideoAdsAltMediation;
using testing_support::LogCapture;

namespace {

// Checks the service over a fake of the second SDK: what it passes on at the start, what it offers
// and pays, and that it leaves loading alone. Tests start it with StartAds, mark its unit ready,
// request a video through the game controller and then fire the network's events by hand. The
// continue limit is static state of the service, so it is reset both before and after each test; a
// continue used in one test would otherwise withhold videos in the next.
class VideoAdsAltMediationTest : public testing_support::VideoAdsTest<VideoAdsAltMediation> {
 protected:
  void SetUp() override {
    VideoAdsTest::SetUp();
    VideoAdsAltMediation::ResetLimit();
  }
  void TearDown() override {
    VideoAdsAltMediation::ResetLimit();
    VideoAdsTest::TearDown();
  }
  std::string Unit() const { return networks.alt->Zone(VideoAdsAltMediation::RewardedVideoAdUnit); }
  void Ready() { networks.alt->ready.insert(Unit()); }
};

TEST_F(VideoAdsAltMediationTest, StartsWithTheAppKeyAndLeavesLoadingToTheSdk) {
  LogCapture log;
  StartAds();
  EXPECT_EQ(networks.alt->zones.appId, "a1b2c3d4");
  EXPECT_TRUE(networks.alt->zones.loadsOnItsOwn);
  EXPECT_EQ(Unit(), VideoAdsAltMediation::RewardedVideoAdUnit);
  EXPECT_TRUE(networks.alt->loads.empty());
  ads->LoadRewardedVideo();
  EXPECT_TRUE(networks.alt->loads.empty()) << "a load request only logs";
  EXPECT_TRUE(log.Contains("[VideoAdsAltMediation] Load RewardedVideo"));
  EXPECT_FALSE(networks.main->started);
}

TEST_F(VideoAdsAltMediationTest, TheContinueLimitIsSharedByEveryInstance) {
  StartAds();
  // Never started with InitAds; it only has to reach the limit it shares with the instance the
  // game uses.
  auto& other = scene.CreateObject("MoreVideoAds").AddComponent<VideoAdsAltMediation>();
  Die();
  Ready();
  game->RequestRewardedAd(RewardType::Continue);
  networks.alt->events.closed(Unit());
  // Ready again, so the refusal below can come only from the limit and not from a missing video.
  Ready();
  EXPECT_TRUE(VideoAdsAltMediation::isRetriedOnce());
  EXPECT_FALSE(ads->ShouldOfferRewardedVideo(RewardType::Skin));
  other.LevelStarted();
  EXPECT_TRUE(ads->ShouldOfferRewardedVideo(RewardType::Continue))
      << "another instance's level start clears it for all";
}

TEST_F(VideoAdsAltMediationTest, WithNoVideoItOnlyLogs) {
  StartAds();
  Die();
  LogCapture log;
  game->RequestRewardedAd(RewardType::Continue);
  EXPECT_TRUE(log.Contains("[VideoAdsAltMediation] Show RewardedVideo"));
  EXPECT_TRUE(log.Contains("[VideoAdsAltMediation] Don't have rewarded video to show."));
  EXPECT_TRUE(networks.alt->shows.empty());
  // The SDK loads on its own, so a request that finds no video asks for no load either.
  EXPECT_TRUE(networks.alt->loads.empty());
}

TEST_F(VideoAdsAltMediationTest, ACompletionPaysOnceWithBothLogLines) {
  StartAds();
  Ready();
  game->RequestRewardedAd(RewardType::Skin);
  LogCapture log;
  networks.alt->events.completedWithReward(Unit());
  // The repeat finds the reward already claimed; the two frames would let a second payment show.
  networks.alt->events.completedWithReward(Unit());
  Frames(2);
  EXPECT_EQ(skinsPaid, 1);
  EXPECT_TRUE(log.Contains("[VideoAdsAltMediation] OnVideoComplete DefaultRewardedVideo"));
  EXPECT_TRUE(log.Contains("[Test] OnRewardedComplete"));
}

TEST_F(VideoAdsAltMediationTest, PauseAndResumeGoToTheSdkAsOneCall) {
  StartAds();
  scene.SendApplicationPause(true);
  scene.SendApplicationPause(false);
  EXPECT_EQ(networks.alt->pauses, (std::vector<bool>{true, false}));
}

TEST_F(VideoAdsAltMediationTest, NoAppKeyStartsNothing) {
  LogCapture log;
  // The key is not eight hexadecimal digits, so parsing leaves it empty and InitAds has nothing to
  // start with.
  StartAds(false, R"({"AltAppKey": "nope"})");
  EXPECT_FALSE(networks.alt->started);
  EXPECT_EQ(log.Count("[VideoAdsAltMediation] No application key is configured"), 1u);
  EXPECT_FALSE(ads->ShouldOfferRewardedVideo(RewardType::Skin));
}

}  // namespace
