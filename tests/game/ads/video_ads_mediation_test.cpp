// The rewarded-video service the game uses: when it offers a video, what it shows, and what a
// completed video pays, over a network the test answers for.
#include "game/ads/video_ads_mediation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/ads/ads_components.hpp"
#include "game/bootstrap/kestro_behaviour.hpp"
#include "game/bootstrap/kestro_settings.hpp"
#include "game/economy/player_manager.hpp"
#include "game/platform/main_thread_handover.hpp"
#include "video_ads_fixture.hpp"

using pluxo::GameController;
using pluxo::RewardType;
using pluxo::State;
using pluxo::VideoAdsMediation;
using testing_support::LogCapture;

namespace {

// Follows a rewarded video through its whole life over a fake network: loading, offering, showing,
// paying and loading the next one. Tests call StartAds, bring the game to a death or a win where
// needed, mark the zone ready, request a video through the game controller and then send the
// network's events themselves. A completion does not pay at once: it raises a flag that the game
// controller turns into a reward on a later frame, so payments are checked after Frames. The
// parameterised cases cover the continue limit and the configurations the service has to refuse.
constexpr const char* Tag = "[VideoAdsMediation] ";

// Short forms for the main network's zone, events and counters. The fake ends no video by itself
// here; a test has to send Complete or Close.
class VideoAdsMediationTest : public testing_support::VideoAdsTest<VideoAdsMediation> {
 protected:
  // Read from what the service handed to the network, so it holds the configured zone only after
  // StartAds.
  std::string Zone() const { return networks.main->Zone(); }
  // Called again before each further video, so that a refusal cannot be put down to a missing one.
  void Ready() { networks.main->ready.insert(Zone()); }
  // The video the network shows sends its events, as a network does, on the main thread.
  void Complete() { networks.main->events.completedWithReward(Zone()); }
  void Close() { networks.main->events.closed(Zone()); }
  size_t Loads() const { return networks.main->loads.size(); }
  size_t Shows() const { return networks.main->shows.size(); }
};

TEST_F(VideoAdsMediationTest, StartsTheNetworkWithTheAndroidConfigurationAndLoadsAVideo) {
  // Captures before StartAds, because the load line checked below is written while the service
  // starts.
  LogCapture log;
  StartAds();
  const auto& network = *networks.main;
  EXPECT_EQ(network.starts, 1);
  EXPECT_EQ(network.zones.appId, "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
  EXPECT_EQ(network.Zone(), "11111111-2222-4333-8444-555555555555");
  EXPECT_FALSE(network.zones.loadsOnItsOwn);
  // One load, with no call from the test: starting the service requests the first video.
  EXPECT_EQ(network.loads, (std::vector<std::string>{Zone()}));
  EXPECT_EQ(ads->config().AppId, "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d") << "kept for the test suite";
  EXPECT_TRUE(log.Contains("[VideoAdsMediation] Load RewardedVideo"));
  EXPECT_FALSE(networks.alt->started) << "the alternative network is not the game's";
}

TEST_F(VideoAdsMediationTest, TheSdkBootstrapAddsItAndStartsItFromTheSettingsAsset) {
  engine::AssetDatabase::Instance().SetRoot("assets");
  pluxo::RegisterAdsComponents();
  BuildGame();
  Frames(1);
  // Adding the component is enough to run the bootstrap, with no frame in between, so the
  // registration and the game come before it.
  scene.CreateObject("SDK").AddComponent<pluxo::KestroBehaviour>();
  const engine::SceneObject* object = scene.Find("VideoAds");
  ASSERT_NE(object, nullptr);
  ASSERT_NE(object->GetComponent<VideoAdsMediation>(), nullptr);
  // The bootstrap reads the shipped asset and not the fixture's configuration, so the expected
  // identifiers are loaded from there too.
  const pluxo::VideoAdsSettings shipped = pluxo::KestroSettings::Load().VideoAds;
  EXPECT_EQ(networks.main->zones.appId, shipped.Android.AppId);
  EXPECT_EQ(networks.main->Zone(), shipped.Android.Zones.at("Rewarded"));
  EXPECT_EQ(networks.main->loads.size(), 1u);
}

TEST_F(VideoAdsMediationTest, NoVideoIsOfferedUntilOneIsReady) {
  StartAds();
  for (RewardType type : {RewardType::Continue, RewardType::Skin, RewardType::GemMultiplier})
    EXPECT_FALSE(ads->ShouldOfferRewardedVideo(type));
  // With no continue used yet, readiness is all that decides, for each of the three purposes
  // alike.
  Ready();
  for (RewardType type : {RewardType::Continue, RewardType::Skin, RewardType::GemMultiplier})
    EXPECT_TRUE(ads->ShouldOfferRewardedVideo(type));
}

// What is offered after a continue video was shown, by what happened since and the experiment.
struct LimitCase {
  const char* name;
  // The value StartAds gives the "unlimited_rewarded" experiment.
  bool unlimited;
  // 0: nothing; 1: a level start; 2: a loss; 3: a win.
  int then;
  // Expected for all three reward types, and also whether a second continue is really shown.
  bool offered;
};

class ContinueLimitTest : public VideoAdsMediationTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ContinueLimitTest, AfterAContinueVideo) {
  const LimitCase& c = GetParam();
  StartAds(c.unlimited);
  Die();
  Ready();
  ASSERT_TRUE(ads->ShouldOfferRewardedVideo(RewardType::Continue)) << "a first death offers a continue";
  game->RequestRewardedAd(RewardType::Continue);
  ASSERT_EQ(Shows(), 1u);
  Close();  // dismissed without the reward: the continue is used up all the same
  Ready();
  // A loss leaves the limit set: after GameEnded(false) nothing is offered and Shows() stays at 1.
  // A win clears it: after GameEnded(true) the offer is back and the second request brings Shows()
  // to 2. With 0 none of these lines runs and the attempt simply goes on.
  if (c.then == 1) ads->LevelStarted();
  if (c.then == 2) ads->GameEnded(false);
  if (c.then == 3) ads->GameEnded(true);
  for (RewardType type : {RewardType::Continue, RewardType::Skin, RewardType::GemMultiplier})
    EXPECT_EQ(ads->ShouldOfferRewardedVideo(type), c.offered) << "for type " << static_cast<int>(type);
  game->RequestRewardedAd(RewardType::Continue);
  EXPECT_EQ(Shows(), c.offered ? 2u : 1u) << "a continue is shown exactly when offered";
}

// The two unlimited rows repeat the two refused ones, the same attempt and the loss, which are the
// cases where the experiment turns the answer around.
INSTANTIATE_TEST_SUITE_P(Cases, ContinueLimitTest,
                         ::testing::Values(LimitCase{"SameAttempt", false, 0, false},
                                           LimitCase{"AfterALoss", false, 2, false},
                                           LimitCase{"AfterALevelStart", false, 1, true},
                                           LimitCase{"AfterAWin", false, 3, true},
                                           LimitCase{"UnlimitedSameAttempt", true, 0, true},
                                           LimitCase{"UnlimitedAfterALoss", true, 2, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(VideoAdsMediationTest, SkinAndGemVideosAreShownWheneverReadyEvenPastTheContinueLimit) {
  StartAds();
  Die();
  Ready();
  game->RequestRewardedAd(RewardType::Continue);
  Close();
  ASSERT_TRUE(ads->isRetriedOnce());
  // The limit works differently on offering and on showing. ShouldOfferRewardedVideo now refuses
  // all three types, as ContinueLimitTest checks, but a request for a skin or for gems is still
  // shown; only a continue is held back. One continue and these two make the three shows below.
  for (RewardType type : {RewardType::Skin, RewardType::GemMultiplier}) {
    Ready();
    game->RequestRewardedAd(type);
    Close();
  }
  EXPECT_EQ(Shows(), 3u);
  EXPECT_TRUE(ads->isRetriedOnce()) << "only a continue sets the limit, only a start or win clears it";
}

TEST_F(VideoAdsMediationTest, ShowingWithNoVideoReadyPaysNothingAndLoadsOne) {
  StartAds();
  Die();
  // Counted after the start, which has already asked for a video, so the one extra load below
  // comes from the request that found none.
  const size_t loadsBefore = Loads();
  LogCapture log;
  game->RequestRewardedAd(RewardType::Continue);
  Frames(2);
  EXPECT_EQ(Shows(), 0u);
  EXPECT_EQ(Loads(), loadsBefore + 1);
  EXPECT_TRUE(log.Contains("[VideoAdsMediation] Show RewardedVideo"));
  EXPECT_TRUE(log.Contains("[VideoAdsMediation] Don't have rewarded video to show."));
  EXPECT_FALSE(ads->isRetriedOnce()) << "no video shown, no continue used";
  EXPECT_EQ(game->GameState(), State::Dead);
}

TEST_F(VideoAdsMediationTest, EveryEndOfAShowingLoadsTheNextVideo) {
  StartAds();
  const size_t atStart = Loads();
  Ready();
  game->RequestRewardedAd(RewardType::Skin);
  networks.main->events.failedToShow(Zone(), "busy");
  EXPECT_EQ(Loads(), atStart + 1) << "after a failure to show";
  Ready();
  game->RequestRewardedAd(RewardType::Skin);
  // A video seen to its end brings two loads, one at the completion and one at the close, taking
  // the count from atStart + 1 to atStart + 3.
  Complete();
  EXPECT_EQ(Loads(), atStart + 2) << "after a completion";
  Close();
  EXPECT_EQ(Loads(), atStart + 3) << "after the close";
  // Without a retry here, a network that has no fill is not asked over and over.
  networks.main->events.failedToLoad(Zone(), "No fill");
  EXPECT_EQ(Loads(), atStart + 3) << "a failed load is not retried";
}

TEST_F(VideoAdsMediationTest, EventsAreLoggedAsTheServiceNamesThem) {
  StartAds();
  LogCapture log;
  networks.main->events.loaded(Zone(), "TestNet", 12.5);
  networks.main->events.failedToLoad(Zone(), "No fill");
  Ready();
  game->RequestRewardedAd(RewardType::Skin);
  networks.main->events.shown(Zone());
  Complete();
  Close();
  // Each line is looked for behind the service's tag; the order of the lines is not checked.
  for (const char* line : {"OnVideoReady: TestNet with ecpm: 12.5", "OnVideoFail called and reason is: No fill",
                           "OnVideoShow", "OnVideoComplete", "OnVideoDismiss"})
    EXPECT_TRUE(log.Contains(std::string(Tag) + line)) << line;
}

TEST_F(VideoAdsMediationTest, ACompletedVideoPaysOnceOnTheNextFrameForItsPurpose) {
  StartAds();
  // Compared as a difference, so the test does not depend on a count the prefs already hold.
  const int counted = engine::Prefs::GetInt("RewardedCount", 0);
  Ready();
  game->RequestRewardedAd(RewardType::Skin);
  Complete();
  EXPECT_EQ(skinsPaid, 0) << "the completion only raises the game controller's flag";
  Frames(1);
  EXPECT_EQ(skinsPaid, 1);
  EXPECT_EQ(engine::Prefs::GetInt("RewardedCount", 0), counted + 1) << "the rewarded-video analytics counted it";

  // Starts after the paid completion, so the two lines counted at the end belong to the two
  // surplus ones: the repeat before the close and the report after it.
  LogCapture log;
  Complete();  // the network repeats itself
  Close();
  Complete();  // and reports after the close
  Frames(3);
  EXPECT_EQ(skinsPaid, 1);
  EXPECT_EQ(engine::Prefs::GetInt("RewardedCount", 0), counted + 1);
  EXPECT_EQ(log.Count("came with no video waiting for it"), 2u);
}

TEST_F(VideoAdsMediationTest, ASecondRequestWhileAVideoIsOnScreenTakesNothingOver) {
  StartAds();
  Die();
  wallet->CollectGem(5);
  Ready();
  game->RequestRewardedAd(RewardType::Continue);
  Ready();  // a second video has loaded meanwhile
  LogCapture log;
  game->RequestRewardedAd(RewardType::Skin);
  EXPECT_EQ(Shows(), 1u) << "one video on screen at a time";
  EXPECT_TRUE(log.Contains("A video is on screen already"));
  // The event names only the zone, which is the same for both requests. The purpose therefore has
  // to be the one kept when the video was shown, the continue, and not the skin asked for later.
  Complete();
  Frames(1);
  EXPECT_EQ(game->GameState(), State::Playing) << "the continue it was shown for is paid";
  EXPECT_EQ(skinsPaid, 0) << "not the purpose of the later request";
  Close();
  Frames(2);
  EXPECT_EQ(skinsPaid, 0);
}

TEST_F(VideoAdsMediationTest, ACompletionFromAWorkerThreadIsPaidOnceOnTheMainThread) {
  StartAds();
  pluxo::MainThreadHandover::Install(scene);
  Ready();
  game->RequestRewardedAd(RewardType::Skin);
  // The callback and the zone are copied into each posted call, because those calls run in later
  // frames, when the thread is gone.
  auto completed = networks.main->events.completedWithReward;
  const std::string zone = Zone();
  // An SDK that calls back on its own thread hands the event over, twice here.
  std::thread sdk([&] {
    for (int i = 0; i < 2; ++i) pluxo::MainThreadHandover::Post([completed, zone] { completed(zone); });
  });
  // Once joined, both events have been posted, yet nothing is paid: posting only queues a call
  // until the main thread runs a frame.
  sdk.join();
  EXPECT_EQ(skinsPaid, 0);
  Frames(3);
  EXPECT_EQ(skinsPaid, 1);
  // The fixture's reward callback notes the thread it runs on, which must be the test's own and
  // not the SDK's.
  EXPECT_EQ(paidOn, std::this_thread::get_id());
}

TEST_F(VideoAdsMediationTest, ACompletionWhileTheGameIsPausedIsPaidOnceWhenFramesRun) {
  StartAds();
  Win();
  // Tripled, these 4 gems are the 12 that the balance must gain, once.
  wallet->CollectGem(4);
  const int banked = wallet->SavedGemAmount();
  Ready();
  game->RequestRewardedAd(RewardType::GemMultiplier);
  scene.SendApplicationPause(true);
  EXPECT_EQ(networks.main->pauses, (std::vector<bool>{true}));
  // With a time scale of 0 and frames of zero length no game time passes, so the payment must not
  // hang on a timer.
  scene.time.timeScale = 0;
  Complete();
  Frames(2, 0.0f);
  EXPECT_EQ(wallet->SavedGemAmount(), banked + 12) << "paid on the main thread, paused or not";
  scene.SendApplicationPause(false);
  scene.time.timeScale = 1;
  // A repeat after the resume finds the reward already paid and must not add another 12.
  Complete();
  Close();
  Frames(3);
  EXPECT_EQ(wallet->SavedGemAmount(), banked + 12) << "and only once";
  EXPECT_EQ(networks.main->pauses, (std::vector<bool>{true, false}));
}

TEST_F(VideoAdsMediationTest, AnEventForAZoneNeverAskedForIsLoggedOnceAndIgnored) {
  StartAds();
  Ready();
  game->RequestRewardedAd(RewardType::Skin);
  const size_t loads = Loads();
  LogCapture log;
  // An unknown zone must do nothing that a real completion does: no payment and no new load. It
  // must not use up the waiting reward either, which the later Complete() still pays.
  networks.main->events.completedWithReward("00000000-0000-4000-8000-000000000000");
  Frames(2);
  EXPECT_EQ(skinsPaid, 0);
  EXPECT_EQ(Loads(), loads);
  EXPECT_EQ(log.Count("for a zone this game never asked for"), 1u);
  Complete();
  Frames(1);
  EXPECT_EQ(skinsPaid, 1) << "the video on screen still pays";
}

TEST_F(VideoAdsMediationTest, IdentifiersAreNeverLogged) {
  // In place before the start, so that lines about the configuration are searched as well.
  LogCapture log;
  StartAds();
  Ready();
  networks.main->events.loaded(Zone(), "TestNet", 1);
  game->RequestRewardedAd(RewardType::Skin);
  networks.main->events.shown(Zone());
  Complete();
  Close();
  // This event is one the service complains about, and even the complaint must leave the
  // identifier out.
  networks.main->events.failedToLoad("00000000-0000-4000-8000-000000000000", "Unknown zone");
  ads->StartTestSuite();
  Frames(2);
  // Without any captured line the loop below would pass without having checked anything.
  ASSERT_FALSE(log.lines.empty());
  for (const std::string& line : log.lines)
    for (const char* secret : {"0a1b2c3d", "11111111-2222", "f0e1d2c3", "99999999-8888", "00000000-0000"})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(VideoAdsMediationTest, TheTestSuiteOpensWithTheAndroidZones) {
  StartAds();
  LogCapture log;
  ads->StartTestSuite();
  EXPECT_TRUE(log.Contains("[VideoAdsMediation] Start Test Suite"));
  // The outer list has an entry for each opening of the suite, the inner one the zones passed to
  // it: one opening, one zone.
  EXPECT_EQ(networks.main->testSuites, (std::vector<std::vector<std::string>>{{Zone()}}));
}

TEST_F(VideoAdsMediationTest, PauseAndQuitReachTheNetworkOnlyOnceItIsStarted) {
  // An empty object holds no identifiers, so InitAds starts nothing and the network must see
  // neither the pause nor the quit.
  StartAds(false, R"({})");
  scene.SendApplicationPause(true);
  EXPECT_TRUE(networks.main->pauses.empty()) << "never started: nothing is forwarded";
  ads->OnApplicationQuit();
  EXPECT_EQ(networks.main->destroys, 0);
}

// A configuration the service cannot start with: one clear line, no video ever, no crash.
struct BadConfigCase {
  const char* name;
  const char* config;
};

class BadConfigTest : public VideoAdsMediationTest, public ::testing::WithParamInterface<BadConfigCase> {};

TEST_P(BadConfigTest, StartsNothingAndNeverOffers) {
  LogCapture log;
  StartAds(false, GetParam().config);
  EXPECT_FALSE(networks.main->started);
  EXPECT_EQ(log.Count("[VideoAdsMediation] No application identifier or no \"Rewarded\" zone is configured"), 1u);
  Die();
  EXPECT_FALSE(ads->ShouldOfferRewardedVideo(RewardType::Continue));
  // Requested although nothing is offered, to take the show path of a service that never started;
  // the player must stay dead.
  game->RequestRewardedAd(RewardType::Continue);
  Frames(1);
  EXPECT_EQ(game->GameState(), State::Dead);
  EXPECT_TRUE(networks.main->shows.empty());
}

// Parsing drops what is not in its form, so each row ends without an application identifier or
// without a rewarded zone. In the last one, 12 is not a GUID text, so Zones has no "Rewarded"
// entry and the same single line is logged.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadConfigTest,
    ::testing::Values(BadConfigCase{"Empty", "{}"},
                      BadConfigCase{"AppIdNotAGuid", R"({"Android": {"AppId": "not-a-guid",
                                    "Zones": {"Rewarded": "11111111-2222-4333-8444-555555555555"}}})"},
                      BadConfigCase{"NoRewardedZone", R"({"Android": {"AppId": "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d",
                                    "Zones": {"Banner": "11111111-2222-4333-8444-555555555555"}}})"},
                      BadConfigCase{"ZoneNotAGuid", R"({"Android": {"AppId": "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d",
                                    "Zones": {"Rewarded": 12}}})"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
