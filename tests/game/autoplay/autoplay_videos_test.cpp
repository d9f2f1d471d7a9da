// The autoplay session watches a rewarded video that the game shows at a level end, and the
// attempt's record counts it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/autoplay/autoplay_game.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/platform/desktop_rewarded_video_network.hpp"
#include "game/platform/desktop_video_overlay.hpp"
#include "game/platform/platform_services.hpp"
#include "game/shared/i_video_ads.hpp"
#include "headless_game_fixture.hpp"

using namespace pluxo;

namespace {

// Swaps in a rewarded video network of the test's own, so that a Continue offer can come up at a
// death in a run without a window. Both tests here play level 2 until the death, have the video
// watched, and then read the session's report.
class AutoplayVideosTest : public autoplay_test::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    DesktopVideoNetworkSettings settings;
    // With no load time, whether a video is ready at the death does not depend on how fast the
    // machine runs.
    settings.LoadSeconds = 0;
    settings.CountdownSeconds = 1;
    PlatformServices::InstallRewardedVideos(std::make_shared<DesktopRewardedVideoNetwork>(settings));
  }
  void TearDown() override {
    // The network is installed through a static call, so it is not tied to this fixture object; it
    // is taken out here, before the base class tears down what SetUp opened first.
    PlatformServices::InstallRewardedVideos(nullptr);
    HeadlessGameTest::TearDown();
  }
};

TEST_F(AutoplayVideosTest, AContinueVideoShownAtADeathIsWatchedAndCountedWithThatAttempt) {
  // An idle player on level 2 alone, with seed 1 and one attempt per level. takeVideos is left as
  // it is by default, so the test itself asks for the video in the loop below.
  AutoplayGame game(app, {true, 1, {2, 2}, 1, Frame});
  ASSERT_TRUE(game.loaded());
  bool asked = false;
  bool shown = false;
  int frames = 0;
  // AfterFrame decides whether the session goes on, and each further pass runs one frame. The cap
  // of 100000 frames, about 1667 s of game time at 1/60 s each, ends a session that would not end
  // by itself; the checks below then judge whatever was recorded.
  while (game.session().AfterFrame(0.001) && frames++ < 100000) {
    ASSERT_TRUE(app.RunOneFrame(game.scene()));
    GameController* controller = GameController::Instance;
    // Once the session has recorded the death, as the lost screen's offer comes after it.
    if (!asked && controller->GameState() == State::Dead && !game.session().report().attempts().empty() &&
        controller->Ads && controller->Ads->ShouldOfferRewardedVideo(RewardType::Continue)) {
      // What the lost screen's video button does.
      controller->RequestRewardedAd(RewardType::Continue);
      // The Dead state can last for many frames, so this flag keeps the request to a single one.
      asked = true;
    }
    // Remembered across frames, because the overlay is closed again by the time the loop ends.
    shown = shown || game.scene().FindObjectOfType<DesktopVideoOverlay>() != nullptr;
  }
  ASSERT_TRUE(asked) << "the character died with a video ready";
  EXPECT_TRUE(shown);
  EXPECT_FALSE(game.session().failed()) << game.session().failure();
  const auto& attempts = game.session().report().attempts();
  // Two records although the settings allow one attempt per level: the continue opens the second.
  // This has to be an ASSERT, as the lines below index both.
  ASSERT_EQ(attempts.size(), 2u) << "the death, then the continued level as an attempt of its own";
  EXPECT_EQ(attempts[0].result, AttemptResult::Died);
  EXPECT_EQ(attempts[1].videosWatched, 0);
  // The video is credited to the attempt whose death led to it, not to the continued one that is
  // played after it.
  EXPECT_EQ(attempts[0].videosWatched, 1);
  EXPECT_EQ(attempts[0].continuesEarned, 1);
  EXPECT_EQ(attempts[0].gemsTripled + attempts[0].skinsEarned, 0);
  // Only this part of the line is searched for, since the times and counts before it depend on how
  // the level was played.
  EXPECT_NE(SessionReport::AttemptLine(attempts[0]).find("; watched 1 video: 1 continue"), std::string::npos)
      << SessionReport::AttemptLine(attempts[0]);
  EXPECT_EQ(game.scene().FindObjectOfType<DesktopVideoOverlay>(), nullptr) << "closed by the player's tap";
}

// The player takes the lost screen's offer by tapping its button; the video is watched and
// counted with the attempt that died, and the continued level is played as the next attempt.
TEST_F(AutoplayVideosTest, ATakenContinueOfferIsTappedWatchedAndTheLevelGoesOnAsItsNextAttempt) {
  SessionSettings settings{true, 1, {2, 2}, 1, Frame};
  // With this set the session takes the offer by itself, so the loop below only runs frames and
  // looks for the overlay.
  settings.takeVideos = true;
  AutoplayGame game(app, settings);
  ASSERT_TRUE(game.loaded());
  bool shown = false;
  int frames = 0;
  while (game.session().AfterFrame(0.001) && frames++ < 100000) {
    ASSERT_TRUE(app.RunOneFrame(game.scene()));
    shown = shown || game.scene().FindObjectOfType<DesktopVideoOverlay>() != nullptr;
  }
  EXPECT_TRUE(shown);
  EXPECT_FALSE(game.session().failed()) << game.session().failure();
  const auto& attempts = game.session().report().attempts();
  ASSERT_EQ(attempts.size(), 2u) << "the death, and the continued level after the video";
  EXPECT_EQ(attempts[0].result, AttemptResult::Died);
  // An entry is the screen's name, a colon and the text of what was tapped, sprite markup
  // included, so a change of the button's label has to be made here too.
  EXPECT_EQ(attempts[0].screensPassed, std::vector<std::string>{"lost: <sprite=1 color=FFFFFF> CONTINUE"});
  EXPECT_EQ(attempts[0].videosWatched, 1);
  EXPECT_EQ(attempts[0].continuesEarned, 1);
  EXPECT_EQ(attempts[0].gemsTripled + attempts[0].skinsEarned, 0);
  EXPECT_NE(SessionReport::AttemptLine(attempts[0]).find("; watched 1 video: 1 continue"), std::string::npos)
      << SessionReport::AttemptLine(attempts[0]);
  // Numbering goes on within the level, past the one attempt that the settings allow.
  EXPECT_EQ(attempts[1].attempt, 2) << "the continued level";
  EXPECT_EQ(attempts[1].result, AttemptResult::Died);
  EXPECT_EQ(attempts[1].videosWatched, 0);
  EXPECT_EQ(attempts[1].screensPassed, std::vector<std::string>{"lost: Tap to restart"})
      << "one continue per level: the second death offers none";
  EXPECT_EQ(game.scene().FindObjectOfType<DesktopVideoOverlay>(), nullptr) << "closed by the player's tap";
}

}  // namespace
