// The screen layer's root through the real game scene: which screens each state shows, the
// level ends that the screens now drive, the floating message and the start screen's captions.
#include "game/ui/ui_controller.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/level/level_piece.hpp"
#include "game/ui/level_progress_ui.hpp"
#include "game/ui/lost_screen.hpp"
#include "game/ui/start_screen.hpp"
#include "game/ui/won_screen.hpp"
#include "screens_fixture.hpp"

using namespace pluxo;
using screens_test::ScreensTest;

namespace {

struct ScreensOfState {
  State state;
  // The rows are filled by position, so this order must match the table's columns.
  bool start, tutorial, play, lost, won, playHud, lostHud;
};

}  // namespace

// Calls UpdateUi directly, so only the screens change and the game's own state stays as Build left
// it.
TEST_F(ScreensTest, EachStateShowsItsScreensAndProgressDisplays) {
  Build();
  const ScreensOfState table[] = {
      // state                 start  tutor  play   lost   won    playHud lostHud
      {State::Playing, false, false, true, false, false, true, false},
      {State::Dead, false, false, false, true, false, false, true},
      {State::Won, false, false, false, false, true, true, true},
      {State::WaitingToStart, true, true, false, false, false, true, true},
  };
  // The rows run on one scene without a reset, so each state must also switch off what the row
  // before it switched on.
  for (const auto& row : table) {
    SCOPED_TRACE(static_cast<int>(row.state));
    ui->UpdateUi(row.state);
    // activeSelf reads the object's own switch, the one UpdateUi sets, whatever its parents do.
    EXPECT_EQ(ui->StartScreen->gameObject().activeSelf(), row.start);
    EXPECT_EQ(ui->TutorialView->activeSelf(), row.tutorial);
    EXPECT_EQ(ui->PlayScreen->activeSelf(), row.play);
    EXPECT_EQ(ui->LostScreen->gameObject().activeSelf(), row.lost);
    EXPECT_EQ(ui->WonScreen->gameObject().activeSelf(), row.won);
    EXPECT_EQ(ui->LevelProgressUiPlay->gameObject().activeSelf(), row.playHud);
    EXPECT_EQ(ui->LevelProgressUiLost->gameObject().activeSelf(), row.lostHud);
  }
  // An unknown state changes nothing but switching both displays on.
  ui->UpdateUi(State::Dead);
  // Dead has left the play display off and the lost display on, so the play display coming on is
  // the visible effect of state 7.
  ui->UpdateUi(static_cast<State>(7));
  EXPECT_TRUE(ui->LostScreen->gameObject().activeSelf());
  EXPECT_FALSE(ui->StartScreen->gameObject().activeSelf());
  EXPECT_TRUE(ui->LevelProgressUiPlay->gameObject().activeSelf());
  EXPECT_TRUE(ui->LevelProgressUiLost->gameObject().activeSelf());
}

TEST_F(ScreensTest, AfterADeathOnlyATapOnTheRestartButtonOnceItHasFadedInRestarts) {
  Build();
  StartLevel();
  Die();
  LostScreen& lost = *ui->LostScreen;
  engine::Button& restart = *lost.RestartButton;
  ASSERT_TRUE(Shown(&restart)) << "without a video only the restart shows";
  EXPECT_EQ(restart.gameObject().GetComponentInChildren<engine::TextLabel>()->text, "Tap to restart");
  // Still inside the fade-in. The wait further down brings the total to at least 1.5 s, when the
  // button takes taps.
  RealSeconds(0.5);
  TapOn(restart);
  EXPECT_EQ(game->GameState(), State::Dead) << "no button reacts during the fade-in";
  RealSeconds(1);
  Tap(Middle());
  EXPECT_EQ(game->GameState(), State::Dead) << "a tap beside the button is not a restart";
  TapOn(restart);
  // A restart goes back to waiting on the same level; it does not start play by itself.
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  EXPECT_EQ(game->CurrentLevel(), 0);
  EXPECT_TRUE(Shown(ui->StartScreen.get()));
  // Gives the restarting touch time to show up on the start screen if it were passed on.
  Frames(5);
  EXPECT_EQ(game->GameState(), State::WaitingToStart) << "the restarting tap does not also start the level";
  StartLevel();
}

TEST_F(ScreensTest, APaidContinueShowsTheHintAndTheNextTouchResumes) {
  Build({.videoService = true});
  StartLevel();
  Frames(2);
  // Into the first track piece: a continue clears the pieces up to the character's.
  ASSERT_FALSE(level->Pieces.empty());
  // Moves by the distance left to the piece: with the piece at 12 and the ball at 2 that is 10,
  // which puts the ball at the piece's position.
  level->MoveItemsBy(level->Pieces.front()->transform().position().z - level->BallZ);
  Die();
  // Past the fade-in, during which the lost screen's buttons ignore taps.
  RealSeconds(1.5);
  TapOn(*ui->LostScreen->WatchVideoButton);
  ASSERT_EQ(videos->shown, 1);
  EXPECT_EQ(videos->lastShown, RewardType::Continue);
  GameController::OnRewardedFinished();  // as the video service does once the video has paid
  Frames(1);
  ASSERT_EQ(game->GameState(), State::Playing);
  EXPECT_TRUE(Shown(ui->PlayScreen.get()));
  EXPECT_FALSE(Shown(ui->LostScreen.get()));
  EXPECT_TRUE(Shown(ui->TutorialView.get())) << "the hint asks for the touch that resumes";
  // Taken after the continue, as the reference for both the pause and the later movement.
  const float stoppedAt = level->BallZ;
  Frames(10);
  EXPECT_FLOAT_EQ(level->BallZ, stoppedAt) << "the group waits for a touch";
  Tap(Middle());
  EXPECT_FALSE(Shown(ui->TutorialView.get()));
  Seconds(0.5);
  EXPECT_EQ(game->GameState(), State::Playing);
  // The margin of 0.2 asks for real movement, more than a rounding difference.
  EXPECT_GT(level->BallZ, stoppedAt + 0.2f) << "the touch resumed the level";
}

TEST_F(ScreensTest, ANormalWonScreenGoesOnToTheNextLevelByItselfAfterFourSeconds) {
  Build();
  StartLevel();
  Seconds(0.5);
  // Stops 0.05 short of the finish, so the level's own movement carries the ball across and wins.
  // With the finish at 80 and the ball at 5 the move is 74.95.
  level->MoveItemsBy(level->finishZ() - level->BallZ - 0.05f);
  Seconds(0.5);
  ASSERT_EQ(game->GameState(), State::Won);
  EXPECT_EQ(ui->WonScreen->state, WinScreenState::Normal);
  // The win fell somewhere in the last half second, so after this at most about 3.5 s have passed.
  // The further 1.2 s make it at least 4.2 s, beyond the four-second mark in either case.
  Seconds(3);
  EXPECT_EQ(game->GameState(), State::Won) << "the won level stays for a while";
  Seconds(1.2);
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  EXPECT_EQ(game->CurrentLevel(), 1);
  EXPECT_EQ(level->levelMeta().Level, 1);
  StartLevel();
}

TEST_F(ScreensTest, TappingContinueOnTheWonScreenGoesOnAtOnce) {
  Build();
  StartLevel();
  Win();
  // Much shorter than the lost screen's fade-in: continue already takes a tap here.
  RealSeconds(0.2);
  TapOn(*ui->WonScreen->TapToContinueButton);
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  EXPECT_EQ(game->CurrentLevel(), 1);
  // Longer than the four seconds after which the won screen goes on by itself, so a timer still
  // running would have fired.
  Seconds(4.5);
  EXPECT_EQ(game->GameState(), State::WaitingToStart) << "the won screen's own timer did not restart again";
}

TEST_F(ScreensTest, TheWonScreenIsPreparedForTheLevelJustWon) {
  // Stored levels count from 0. Winning level 4 makes the current level 5, and the caption for
  // level 4 also reads 5, so the two fives below have different origins.
  Build({.storedLevel = 4});
  StartLevel();
  Win();
  EXPECT_EQ(game->CurrentLevel(), 5) << "the game has gone on to the next level";
  EXPECT_EQ(ui->WonScreen->LevelText->text, "Level 5 passed!") << "the caption names level 4, shown as 5";
}

TEST_F(ScreensTest, ASecondFloatingMessageRestartsTheWholeAnimation) {
  Build();
  engine::TextLabel& info = *ui->InfoText;
  // The resting place from the layout, read before any message has moved the label.
  const float y0 = info.rectTransform()->anchoredPosition().y;
  EXPECT_FALSE(Shown(&info));
  ui->ShowInfoText("first");
  // Leaves the first message partly drifted. Had its clock run on, the check 1.45 s after the
  // second message would come at 1.95 s, well into the fade, and not find full opacity.
  Seconds(0.5);
  ui->ShowInfoText("second");
  EXPECT_EQ(info.text, "second");
  EXPECT_FLOAT_EQ(info.rectTransform()->anchoredPosition().y, y0) << "the drift starts again from the layout";
  Seconds(1.45);
  ASSERT_TRUE(Shown(&info));
  EXPECT_FLOAT_EQ(info.color.a, 1) << "the second text stays for 1.5 s";
  EXPECT_GT(info.rectTransform()->anchoredPosition().y, y0 + 20);
  // Now 1.75 s after the second message, halfway through the fade from 1.5 to 2 s, so the opacity
  // should be near 0.5; the wide limits allow for frame steps.
  Seconds(0.3);
  EXPECT_TRUE(Shown(&info));
  EXPECT_GT(info.color.a, 0.2f);
  EXPECT_LT(info.color.a, 0.8f) << "and fades over the next 0.5 s";
  // At 2.05 s the fade is over. The label has been switched off and remains 30 units above its
  // resting place.
  Seconds(0.3);
  EXPECT_FALSE(Shown(&info)) << "then it is gone";
  EXPECT_NEAR(info.rectTransform()->anchoredPosition().y, y0 + 30, 0.5f);
}

TEST_F(ScreensTest, TheStartScreenShowsTheProtectAndStageCaptionsForTheLevel) {
  struct Case {
    int storedLevel;
    bool staged;
    bool protect, stage;
    const char* stageText;
  };
  // Levels 3 and -2 both belong to stage 2 when staged, but only the positive one shows the
  // protect caption. Without staging no stage caption appears, and the bonus level -1 shows
  // neither.
  const Case cases[] = {
      {0, false, true, false, ""},
      {-1, false, false, false, ""},
      {3, true, true, true, "Stage 2"},
      {-2, true, false, true, "Stage 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.storedLevel);
    // Each case gets a new scene, because level and staging are read from the prefs when it
    // starts.
    Build({.storedLevel = c.storedLevel, .staged = c.staged});
    ASSERT_EQ(game->CurrentLevel(), c.storedLevel);
    const StartScreen& start = *ui->StartScreen;
    EXPECT_TRUE(Shown(&start));
    EXPECT_EQ(Shown(start.Protect.get()), c.protect);
    EXPECT_EQ(Shown(start.Stage.get()), c.stage);
    if (c.stage) {
      EXPECT_EQ(start.Stage->text, c.stageText);
    }
  }
}

TEST_F(ScreensTest, TheStartScreenShowsTheBalanceAndTheBankedGemsFlyToIt) {
  // Written before Build, so the player manager finds the balance at the start.
  engine::Prefs::SetInt(PlayerManager::SavedGemPrefKey, 25);
  Build({.storedLevel = -1});
  StartScreen& start = *ui->StartScreen;
  EXPECT_EQ(start.GemAmount->text, "<sprite=0>25");
  StartLevel();
  // Sets the level's gems directly; claiming them banks 40 on top of 25, hence the 65 below.
  game->PlayerManager->SetCollectedGem(40);
  Win();
  TapOn(*ui->WonScreen->TapToContinueButton);  // "Claim"
  ASSERT_TRUE(Shown(&start));
  EXPECT_EQ(start.GemAmount->text, "<sprite=0>65") << "the new balance shows at once";
  ASSERT_FALSE(start.gemSpawns.empty());
  // Catches the gems after they have burst out and before they have flown to the balance.
  Seconds(0.45);
  float farthest = 0;
  for (const auto& gem : start.gemSpawns) {
    EXPECT_GT(gem->color.a, 0.5f) << "the gems have appeared";
    // Measured from the parent's origin, where the burst starts. The farthest gem must lie more
    // than 10 and at most 48.5 units out.
    farthest = std::max(farthest, gem->transform().localPosition().magnitude());
  }
  EXPECT_GT(farthest, 10) << "and burst out of the centre";
  EXPECT_LE(farthest, 48.5f);
  // Makes 1.75 s in all, just beyond the 1.7 s by which the last gem has arrived.
  Seconds(1.3);
  // Half the label's width to the left of its centre, plus a fixed offset: a label 200 wide gives
  // -100 + 10.705 = -89.295.
  const float labelLeft = -0.5f * start.GemAmount->rectTransform()->sizeDelta.x + 10.705f;
  for (const auto& gem : start.gemSpawns) {
    EXPECT_LT(gem->color.a, 0.05f) << "they are gone into the balance at most 1.7 s after the screen showed";
    EXPECT_NEAR(gem->transform().localPosition().x, labelLeft, 1.0f);
  }
  // The request must be used up, or the gems would fly again.
  EXPECT_FALSE(start.spawnGemsRequested());
}
