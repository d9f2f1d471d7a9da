// The lost screen in the real game scene: the blocked fade-in in real time during the death's
// slow motion, the five-second continue offer with its countdown, and the restart captions.
#include "game/ui/lost_screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "game/level/level_piece.hpp"
#include "screens_fixture.hpp"

using namespace pluxo;
using screens_test::ScreensTest;

namespace {

// Takes the game scene through a death and follows what the lost screen shows afterwards. Two
// clocks matter: the fade-in runs on unscaled time, while the continue countdown runs on game
// time, which the slow motion stretches. Tests build the scene with their options, start the level
// and call Die before they read the screen. Whether a video can be watched decides if the offer
// comes first or the restart button stands alone from the start.
std::string RestartCaption(const LostScreen& lost) {
  return lost.RestartButton->gameObject().GetComponentInChildren<engine::TextLabel>(true)->text;
}

}  // namespace

TEST_F(ScreensTest, TheLostScreenFadesInAfterOneRealSecondWhileTheGameIsSlow) {
  Build({.videoService = true});
  StartLevel();
  Die();
  LostScreen& lost = *ui->LostScreen;
  auto& group = *lost.GetComponent<engine::CanvasGroup>();
  const double diedAt = scene->time.unscaledTime;
  EXPECT_FLOAT_EQ(group.alpha, 0);
  EXPECT_FALSE(group.interactable);
  // Stops just short of the one-second delay, so the group must still be fully transparent and
  // blocked.
  RealSeconds(0.95);
  EXPECT_LT(scene->time.timeScale, 1) << "the game is still in slow motion";
  EXPECT_FLOAT_EQ(group.alpha, 0);
  EXPECT_FALSE(group.interactable) << "blocked for the first second";
  // Steps frame by frame to find the moment the screen opens; the cap of 100 frames keeps a fade
  // that never ends from hanging the test.
  for (int i = 0; i < 100 && !group.interactable; ++i) Frames(1);
  const double openAt = scene->time.unscaledTime - diedAt;
  EXPECT_NEAR(openAt, 1.1, 0.05) << "a 0.1 s fade after the 1 s delay, both in real time";
  EXPECT_FLOAT_EQ(group.alpha, 1);
}

TEST_F(ScreensTest, TheContinueOfferCountsDownFiveSecondsOfGameTime) {
  Build({.videoService = true});
  StartLevel();
  Die();
  LostScreen& lost = *ui->LostScreen;
  // Game time here, unlike the fade test: each moment below is measured on the clock the countdown
  // uses.
  const double diedAt = scene->time.time;
  ASSERT_TRUE(Shown(lost.WatchVideoButtonRoot.get()));
  EXPECT_FALSE(Shown(lost.RestartButton.get())) << "the restart waits for the countdown";

  struct Seen {
    double at;
    std::string number;
  };
  std::vector<Seen> numbers;
  double noThanksAt = -1, offerGoneAt = -1;
  for (int i = 0; i < 2000 && offerGoneAt < 0; ++i) {
    const std::string& number = lost.WatchVideoProgressText->text;
    // Adds an entry only when the text changes, so the list holds each number with the moment it
    // first appeared.
    if (numbers.empty() || numbers.back().number != number) numbers.push_back({scene->time.time - diedAt, number});
    if (noThanksAt < 0 && Shown(lost.RestartButton.get())) {
      noThanksAt = scene->time.time - diedAt;
      EXPECT_EQ(RestartCaption(lost), "No Thanks");
    }
    if (!Shown(lost.WatchVideoButtonRoot.get())) offerGoneAt = scene->time.time - diedAt;
    // The ring is compared only up to 4.9 s, which keeps the moment the offer closes out of it. At
    // 2.5 s the expected fill is 1 - 2.5 / 5 = 0.5.
    if (scene->time.time - diedAt < 4.9) {
      const float fill = lost.WatchVideoProgress->fillAmount();
      EXPECT_NEAR(fill, 1 - (scene->time.time - diedAt) / 5, 0.03) << "the ring empties linearly";
    }
    Frames(1);
  }
  const char* expected[] = {"5", "4", "3", "2", "1"};
  // Exactly five entries also means that no "0" is shown: the text must still read "1" in the
  // frame where the offer disappears.
  ASSERT_EQ(numbers.size(), 5u);
  for (size_t i = 0; i < numbers.size(); ++i) {
    EXPECT_EQ(numbers[i].number, expected[i]);
    EXPECT_NEAR(numbers[i].at, static_cast<double>(i), 0.05) << "the number " << expected[i];
  }
  EXPECT_NEAR(noThanksAt, 2, 0.05);
  EXPECT_NEAR(offerGoneAt, 5, 0.05);
  EXPECT_TRUE(Shown(lost.RestartButton.get())) << "the restart stays";
  TapOn(*lost.RestartButton);
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
}

// Without a video service, or with one that has no video ready, the restart is there right after
// the death, under a different caption.
TEST_F(ScreensTest, TheLostScreenOffersOnlyTheRestartWhenNoVideoIsReady) {
  struct Case {
    bool service, ready;
  };
  for (const Case c : {Case{false, false}, Case{true, false}}) {
    SCOPED_TRACE(c.service);
    Build({.videoService = c.service, .videosReady = c.ready});
    StartLevel();
    Die();
    LostScreen& lost = *ui->LostScreen;
    EXPECT_FALSE(Shown(lost.WatchVideoButtonRoot.get()));
    ASSERT_TRUE(Shown(lost.RestartButton.get()));
    EXPECT_EQ(RestartCaption(lost), "Tap to restart");
    // Runs past the two-second mark at which a countdown would bring up "No Thanks".
    Seconds(3);
    EXPECT_EQ(RestartCaption(lost), "Tap to restart") << "no countdown runs";
  }
}

// The stored level counts from 0, so 4 is shown as 5. With stages on, the label is hidden and its
// text does not matter.
TEST_F(ScreensTest, TheLostScreenNamesTheLevelUnlessStagesAreShown) {
  struct Case {
    int storedLevel;
    bool staged;
    bool shown;
    const char* text;
  };
  for (const Case c : {Case{4, false, true, "Level\n5"}, Case{4, true, false, ""}}) {
    SCOPED_TRACE(c.staged);
    Build({.storedLevel = c.storedLevel, .staged = c.staged});
    StartLevel();
    Die();
    const LostScreen& lost = *ui->LostScreen;
    EXPECT_EQ(Shown(lost.LevelText.get()), c.shown);
    if (c.shown) {
      EXPECT_EQ(lost.LevelText->text, c.text);
    }
  }
}

TEST_F(ScreensTest, ASecondDeathAfterAContinueStartsTheCountdownAfresh) {
  Build({.videoService = true});
  StartLevel();
  Frames(2);
  // Shifts the level by the distance between its first piece and the ball, for example by 10 for a
  // piece at 12 and a ball at 2. front() needs at least one piece in the list.
  level->MoveItemsBy(level->Pieces.front()->transform().position().z - level->BallZ);
  Die();
  Seconds(1.2);
  // OnRewardedFinished takes no argument, so the request has to come first to say which reward is
  // being earned.
  game->RequestRewardedAd(RewardType::Continue);
  GameController::OnRewardedFinished();
  Frames(1);
  ASSERT_EQ(game->GameState(), State::Playing);
  Tap(Middle());
  Die();
  LostScreen& lost = *ui->LostScreen;
  EXPECT_EQ(lost.WatchVideoProgressText->text, "5");
  EXPECT_FLOAT_EQ(lost.WatchVideoProgress->fillAmount(), 1);
  EXPECT_TRUE(Shown(lost.WatchVideoButtonRoot.get()));
  EXPECT_FALSE(Shown(lost.RestartButton.get())) << "the earlier countdown's restart does not show early";
  // Together with the 1.2 s after the first death this makes 2.4 s of waiting, so a countdown left
  // over from then would have shown its restart by now.
  Seconds(1.2);
  EXPECT_FALSE(Shown(lost.RestartButton.get())) << "not when the first countdown's two seconds are up";
  EXPECT_EQ(lost.WatchVideoProgressText->text, "4");
}
