// Rewarded videos in the real game scene through the desktop test network: the player sits
// through the video and taps its close button, and the game pays what the video was for.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "../ui/game_scene_ui_fixture.hpp"
#include "background_work_mode.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "game/autoplay/finger.hpp"
#include "game/autoplay/video_watcher.hpp"
#include "game/economy/player_manager.hpp"
#include "game/platform/desktop_rewarded_video_network.hpp"
#include "game/platform/desktop_video_overlay.hpp"
#include "game/platform/platform_services.hpp"
#include "game/shared/i_video_ads.hpp"

using pluxo::DesktopVideoOverlay;
using pluxo::RewardType;
using pluxo::State;
using pluxo::VideoNetworkAnswer;

namespace {

// Plays the rewarded-video flow end to end in the game scene. StartWith installs a desktop network
// with a fixed answer and short timings and starts the game on it; the tests then die or win, ask
// for a video and check the game's state and gems. AwaitOffer runs frames until the service offers
// a video, and Watch builds on it to request one, sit it out and tap it closed. StartWith comes
// first in each run, since the other helpers use the game it starts, and TearDown takes the
// network out again. The watcher tests leave the closing to the autoplay finger.
class RewardedVideoGameTest : public testing_support::GameSceneUiTest {
 protected:
  // The game on a desktop network that answers `answer` at once with a one-second video.
  void StartWith(VideoNetworkAnswer answer) {
    pluxo::DesktopVideoNetworkSettings settings;
    settings.Answer = answer;
    settings.LoadSeconds = 0;
    settings.CountdownSeconds = 1;
    // Half the countdown, so a video that closes early goes away before its reward is due.
    settings.CloseEarlySeconds = 0.5;
    // Has to come before Start(): the service is started while the game comes up, as the check
    // below expects.
    pluxo::PlatformServices::InstallRewardedVideos(std::make_shared<pluxo::DesktopRewardedVideoNetwork>(settings));
    Start();
    ASSERT_NE(game->Ads.get(), nullptr) << "the SDK bootstrap started the rewarded-video service";
  }
  void TearDown() override {
    // The network is installed through a static call, so it would outlive this fixture; the null
    // pointer keeps it from the next test.
    pluxo::PlatformServices::InstallRewardedVideos(nullptr);
    GameSceneUiTest::TearDown();
  }

  // Frames until the worker thread's load has been handed over and a video is offered.
  bool AwaitOffer(RewardType type) {
    // The limit is wall-clock time because a load may finish on a worker thread, which a number of
    // frames would not wait for. The short sleep lets that thread run, and Frames(1) lets the main
    // loop take over its result.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!game->Ads->ShouldOfferRewardedVideo(type)) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
    return true;
  }
  // Asks for the video as a screen's button does, sits through it and taps its close button.
  void Watch(RewardType type) {
    // A failed ASSERT in a helper returns from the helper only; the calling test goes on to its
    // next line.
    ASSERT_TRUE(AwaitOffer(type));
    game->RequestRewardedAd(type);
    auto* overlay = scene.FindObjectOfType<DesktopVideoOverlay>();
    ASSERT_NE(overlay, nullptr) << "the video is on screen";
    // Normally ends as soon as the reward is earned; the 600 frames only keep a video that never
    // ends from hanging the test.
    for (int i = 0; i < 600 && !overlay->earned(); ++i) Frames(1);
    ASSERT_TRUE(overlay->earned());
    TapOn(overlay->CloseButton->gameObject());
    // The overlay is looked up afresh after these frames, since the old pointer may refer to a
    // destroyed object.
    Frames(2);
    EXPECT_EQ(scene.FindObjectOfType<DesktopVideoOverlay>(), nullptr) << "the tap closed it";
  }
  void Play() {
    Tap(Empty());
    ASSERT_EQ(game->GameState(), State::Playing);
  }
  // Dies, watches a continue, wins, watches the gems tripled.
  void DieWatchContinueThenWinWatchTripleGems() {
    StartWith(VideoNetworkAnswer::Fill);
    Play();
    game->Died({});
    ASSERT_EQ(game->GameState(), State::Dead);
    Watch(RewardType::Continue);
    EXPECT_EQ(game->GameState(), State::Playing) << "the level goes on";
    EXPECT_FALSE(game->Ads->ShouldOfferRewardedVideo(RewardType::Continue)) << "one continue per attempt";
    Tap(Empty());  // resumes the run

    pluxo::PlayerManager& wallet = *game->PlayerManager;
    wallet.CollectGem(5);
    // Read after collecting and before the win, so the difference is all that the win and its
    // video add: 5 gems times 3 is 15.
    const int banked = wallet.SavedGemAmount();
    game->Won();
    ASSERT_EQ(game->GameState(), State::Won);
    Watch(RewardType::GemMultiplier);
    EXPECT_EQ(wallet.SavedGemAmount(), banked + 15) << "the level's gems, three times, once";
    EXPECT_EQ(game->GameState(), State::WaitingToStart) << "on to the next level";
    // Gives a late or repeated payment time to show; the balance must not move again.
    Frames(30);
    EXPECT_EQ(wallet.SavedGemAmount(), banked + 15);
  }
};

// The steps live in the fixture so that the same run can be repeated on the main loop below.
TEST_F(RewardedVideoGameTest, DieWatchContinueThenWinWatchTripleGems) { DieWatchContinueThenWinWatchTripleGems(); }

// The web's path: the network's loads run on the main loop, with no thread.
TEST_F(RewardedVideoGameTest, OnTheMainLoopDieWatchContinueThenWinWatchTripleGems) {
  // Set before StartWith, because the first load is already requested while the game starts.
  testing_support::BackgroundWorkMode mainLoop(pluxo::BackgroundWork::Mode::MainLoop);
  DieWatchContinueThenWinWatchTripleGems();
}

TEST_F(RewardedVideoGameTest, AVideoThatClosesEarlyContinuesNothing) {
  StartWith(VideoNetworkAnswer::CloseEarly);
  Play();
  game->Died({});
  ASSERT_TRUE(AwaitOffer(RewardType::Continue));
  game->RequestRewardedAd(RewardType::Continue);
  ASSERT_NE(scene.FindObjectOfType<DesktopVideoOverlay>(), nullptr);
  // Nothing is tapped here: the frames alone must bring the video to its early close.
  for (int i = 0; i < 120; ++i) Frames(1);
  EXPECT_EQ(scene.FindObjectOfType<DesktopVideoOverlay>(), nullptr);
  EXPECT_EQ(game->GameState(), State::Dead);
  EXPECT_FALSE(game->Ads->ShouldOfferRewardedVideo(RewardType::Continue)) << "the continue is used up all the same";
}

TEST_F(RewardedVideoGameTest, WithNoFillNoVideoIsEverOffered) {
  StartWith(VideoNetworkAnswer::NoFill);
  Play();
  game->Died({});
  // Waits out the full three seconds, as the absence of an offer can only be checked by time. The
  // request that follows is made regardless, to show that it changes nothing.
  EXPECT_FALSE(AwaitOffer(RewardType::Continue));
  game->RequestRewardedAd(RewardType::Continue);
  Frames(5);
  EXPECT_EQ(scene.FindObjectOfType<DesktopVideoOverlay>(), nullptr);
  EXPECT_EQ(game->GameState(), State::Dead);
}

// The autoplay player's watcher, one look per frame as the session gives it.
struct WatcherCase {
  const char* name;
  VideoNetworkAnswer answer;
  // What the video leaves behind: Playing with 1 continue counted when it ran to its end, Dead
  // with 0 when it closed early.
  State after;
  int paid;
};

// Adding WithParamInterface to the scene fixture lets TEST_P use StartWith, Play and AwaitOffer as
// they are.
class VideoWatcherTest : public RewardedVideoGameTest, public ::testing::WithParamInterface<WatcherCase> {};

TEST_P(VideoWatcherTest, SitsThroughTheVideoAndClosesItByTapping) {
  StartWith(GetParam().answer);
  pluxo::Finger finger(input);
  pluxo::VideoWatcher watcher(finger);
  Play();
  game->Died({});
  ASSERT_TRUE(AwaitOffer(RewardType::Continue));
  game->RequestRewardedAd(RewardType::Continue);
  int frames = 0;
  bool tappedBeforeTheEnd = false;
  for (bool watching = true; watching && frames < 600; ++frames) {
    // The order matters: the finger moves on, the watcher looks and may press, the press is
    // checked against the overlay as it stands, and only then does the game's frame run and act on
    // it.
    finger.NextFrame();
    watching = watcher.Watch();
    const auto* overlay = scene.FindObjectOfType<DesktopVideoOverlay>();
    if (finger.down() && overlay && !overlay->earned()) tappedBeforeTheEnd = true;
    Frames(1);
  }
  EXPECT_FALSE(tappedBeforeTheEnd) << "a video is never skipped";
  EXPECT_EQ(scene.FindObjectOfType<DesktopVideoOverlay>(), nullptr);
  EXPECT_FALSE(finger.down());
  EXPECT_GE(frames, 30) << "the countdown was waited out";
  // TakeCounts also resets the counts, so they are kept in a local for the checks below. A video
  // that closed early still counts as watched, but not as a continue.
  const pluxo::VideoWatcher::Counts counts = watcher.TakeCounts();
  EXPECT_EQ(counts.watched, 1);
  EXPECT_EQ(counts.continues, GetParam().paid) << "counted as the continue it was asked for";
  EXPECT_EQ(counts.earned(), GetParam().paid);
  EXPECT_EQ(watcher.TakeCounts().watched, 0) << "taken once";
  EXPECT_EQ(game->GameState(), GetParam().after);
  finger.NextFrame();
  EXPECT_FALSE(watcher.Watch()) << "no video, nothing to watch";
}

// The name field becomes the end of the test's name, as in
// Answers/VideoWatcherTest.SitsThroughTheVideoAndClosesItByTapping/Fill.
INSTANTIATE_TEST_SUITE_P(Answers, VideoWatcherTest,
                         ::testing::Values(WatcherCase{"Fill", VideoNetworkAnswer::Fill, State::Playing, 1},
                                           WatcherCase{"CloseEarly", VideoNetworkAnswer::CloseEarly, State::Dead, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
