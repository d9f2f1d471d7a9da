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

class AutoplayVideosTest : public autoplay_test::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    DesktopVideoNetworkSettings settings;
    settings.LoadSeconds = 0;
    settings.CountdownSeconds = 1;
    PlatformServices::InstallRewardedVideos(std::make_shared<DesktopRewardedVideoNetwork>(settings));
  }
  void TearDown() override {
    PlatformServices::InstallRewardedVideos(nullptr);
    HeadlessGameTest::TearDown();
  }
};

// The player takes the lost screen's offer by tapping its button; the video is watched and
// counted with the attempt that died, and the continued level is played as the next attempt.
TEST_F(AutoplayVideosTest, AContinueVideoShownAtADeathIsWatchedAndCountedWithThatAttempt) {
  SessionSettings settings{true, 1, {2, 2}, 1, Frame};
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
  EXPECT_EQ(attempts[0].screensPassed, std::vector<std::string>{"lost: <sprite=1 color=FFFFFF> CONTINUE"});
  EXPECT_EQ(attempts[0].videosWatched, 1);
  EXPECT_EQ(attempts[0].continuesEarned, 1);
  EXPECT_EQ(attempts[0].gemsTripled + attempts[0].skinsEarned, 0);
  EXPECT_NE(SessionReport::AttemptLine(attempts[0]).find("; watched 1 video: 1 continue"), std::string::npos)
      << SessionReport::AttemptLine(attempts[0]);
  EXPECT_EQ(attempts[1].attempt, 2) << "the continued level";
  EXPECT_EQ(attempts[1].result, AttemptResult::Died);
  EXPECT_EQ(attempts[1].videosWatched, 0);
  EXPECT_EQ(attempts[1].screensPassed, std::vector<std::string>{"lost: Tap to restart"})
      << "one continue per level: the second death offers none";
  EXPECT_EQ(game.scene().FindObjectOfType<DesktopVideoOverlay>(), nullptr) << "closed by the player's tap";
}

}  // namespace
