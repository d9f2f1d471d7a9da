// The won screen in the real game scene: its captions, its four states and their buttons.
#include "game/ui/won_screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/image.hpp"
#include "game/economy/reward_skin_view.hpp"
#include "game/economy/skin_data.hpp"
#include "game/economy/skin_manager.hpp"
#include "scene_fixture.hpp"
#include "screens_fixture.hpp"

using namespace pluxo;
using screens_test::ScreensTest;

namespace {

// Counts exact name matches over everything the backend has recorded, so a caller interested in
// one action takes the difference of two counts.
int CountEvents(const testing_support::FakeBackendB& backend, const std::string& name) {
  int n = 0;
  for (const auto& e : backend.events) n += e.name == name ? 1 : 0;
  return n;
}

}  // namespace

TEST_F(ScreensTest, TheWonScreenCaptionNamesTheLevelOrTheStage) {
  struct Case {
    bool staged;
    int level;
    const char* caption;
  };
  // Unstaged levels show their number plus one, so 7 reads "Level 8", and negative ones are all
  // "Bonus level". Staged, a negative level gives its stage without the sign, so -5 reads "Stage
  // 5", and level 0 is named without a number.
  const Case cases[] = {
      {false, 0, "Level 1 passed!"}, {false, 7, "Level 8 passed!"}, {false, -2, "Bonus level passed!"},
      {true, 0, "Level passed!"},    {true, -2, "Stage 2 passed!"}, {true, -5, "Stage 5 passed!"},
  };
  // One scene per staging: the screen keeps the presentation it took on waking, so the two sets of
  // captions cannot share a scene.
  for (bool staged : {false, true}) {
    Build({.staged = staged});
    WonScreen& won = *ui->WonScreen;
    won.gameObject().SetActive(true);  // it takes the presentation when it first wakes
    for (const auto& c : cases) {
      if (c.staged != staged) continue;
      SCOPED_TRACE(c.level);
      won.SetLevelText(c.level);
      EXPECT_EQ(won.LevelText->text, c.caption);
    }
  }
}

TEST_F(ScreensTest, TheWonScreenPraisesWithOneOfItsLines) {
  Build();
  StartLevel();
  Win();
  const WonScreen& won = *ui->WonScreen;
  EXPECT_TRUE(Shown(won.CelebrationText.get()));
  const std::string praise = won.CelebrationText->text;
  // The line may be any of the array's, so the test asks for membership and not for a fixed text.
  EXPECT_NE(std::find(won.CelebrationTextArr.begin(), won.CelebrationTextArr.end(), praise),
            won.CelebrationTextArr.end())
      << praise;
  EXPECT_EQ(won.tapToContinueText->text, "Tap to Continue");
  EXPECT_FLOAT_EQ(won.tapToContinueText->color.a, 1);
  // A light dimming of about 0.35; the offer and bonus screens use 245 of 255, about 0.96.
  EXPECT_FLOAT_EQ(won.blackBackground->color.a, 90.0f / 255);
  EXPECT_FALSE(Shown(won.RewardViewGroup.get()));
  EXPECT_FALSE(Shown(won.BonusLevelEndGroup.get()));
}

TEST_F(ScreensTest, AfterABonusLevelClaimBanksTheGemsOnceWhateverTheShowingsBefore) {
  engine::Prefs::SetInt(PlayerManager::SavedGemPrefKey, 10);
  Build({.storedLevel = -1});
  StartLevel();
  // Set between start and win, as the won screen prepares its texts from the collected amount.
  game->PlayerManager->SetCollectedGem(40);
  Win();
  WonScreen& won = *ui->WonScreen;
  // Shown again and again in one run of the app: the handlers are replaced, not added.
  game->SetCurrentLevel(-1);
  // Repeats what the win has already done, with the bonus level put back as the current one for
  // the time being.
  won.Init(-1);
  won.Init(-1);
  // Restores the level the win had moved on to, which the claim below must lead to.
  game->SetCurrentLevel(3);
  ASSERT_EQ(won.state, WinScreenState::Bonus);
  EXPECT_TRUE(Shown(won.BonusLevelEndGroup.get()));
  EXPECT_TRUE(Shown(won.CelebrationText.get()));
  EXPECT_FALSE(Shown(won.RewardViewGroup.get()));
  EXPECT_EQ(won.collectedGemText->text, "<sprite=0>40\nCollected!");
  // Three times the 40 collected, the amount the video would pay.
  EXPECT_EQ(won.buttonExtraGemAmount->text, "+120");
  EXPECT_EQ(won.tapToContinueText->text, "Claim");
  EXPECT_FLOAT_EQ(won.tapToContinueText->color.a, 0.2f);
  EXPECT_FLOAT_EQ(won.blackBackground->color.a, 245.0f / 255);
  // Still one handler after repeated preparation; a second would bank the gems or ask for the
  // video twice.
  EXPECT_EQ(won.TapToContinueButton->onClick.listenerCount(), 1u);
  EXPECT_EQ(won.multiplyWithRewardedButton->onClick.listenerCount(), 1u);
  // Taken before the tap, since the win and the repeated preparation may already have been
  // recorded.
  const int eventsBefore = CountEvents(*platform.b, "BonusLevelEnd");
  RealSeconds(0.2);
  TapOn(*won.TapToContinueButton);
  // 10 saved plus 40 collected; banking twice would give 90.
  EXPECT_EQ(game->PlayerManager->SavedGemAmount(), 50) << "40 banked once";
  EXPECT_EQ(CountEvents(*platform.b, "BonusLevelEnd") - eventsBefore, 1);
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  EXPECT_EQ(game->CurrentLevel(), 3) << "the level after the first bonus level";
}

TEST_F(ScreensTest, TheTripleGemsButtonAsksForAVideoOnlyWhenOneIsReady) {
  for (bool ready : {true, false}) {
    SCOPED_TRACE(ready);
    // The prefs live on between the two rounds, and the first one banks 120 gems.
    engine::Prefs::SetInt(PlayerManager::SavedGemPrefKey, 0);
    Build({.storedLevel = -1, .videoService = true, .videosReady = ready});
    StartLevel();
    game->PlayerManager->SetCollectedGem(40);
    Win();
    RealSeconds(0.2);
    TapOn(*ui->WonScreen->multiplyWithRewardedButton);
    if (!ready) {
      EXPECT_EQ(videos->shown, 0);
      EXPECT_TRUE(Shown(ui->InfoText.get()));
      EXPECT_EQ(ui->InfoText->text, "Ad is not ready yet. Try again later.");
      EXPECT_EQ(game->GameState(), State::Won) << "the screen stays and its buttons keep working";
      // Nothing was asked for, so there is no reward to pay in this round.
      continue;
    }
    ASSERT_EQ(videos->shown, 1);
    EXPECT_EQ(videos->lastShown, RewardType::GemMultiplier);
    // Plays the service's part: the fake only records the request. From a balance of 0, three
    // times 40 makes the 120 checked below.
    GameController::OnRewardedFinished();
    Frames(1);
    EXPECT_EQ(game->PlayerManager->SavedGemAmount(), 120) << "the video banks three times the gems";
    EXPECT_EQ(game->GameState(), State::WaitingToStart);
  }
}

TEST_F(ScreensTest, TheWonScreenShowsTheSkinOfferByItsQuest) {
  Build({.videoService = true});
  StartLevel();
  Win();
  WonScreen& won = *ui->WonScreen;
  RewardSkinView& view = *won.RewardSkinView;
  const QuestData byLevel{QuestType::ReachLevel, "reach", 4};
  const QuestData byVideo{QuestType::RewardedVideo, "video", 0};
  SkinData skin{"Stripes", SkinType::Hole};
  // The view points at this local skin, so a change to its quest is seen by the next decision
  // without another Init.
  view.data = &skin;

  struct Case {
    const QuestData* quest;
    bool offered;
    WinScreenState state;
    const char* buttonText;
    const char* continueText;
    float continueAlpha;
  };
  // The quest chooses between the two offers and the flag decides whether there is one. A level
  // quest gives an unlocked skin to use, a video quest one to watch for, and no offer the normal
  // screen even though the skin still has a quest.
  const Case cases[] = {
      {&byLevel, true, WinScreenState::SkinUnlocked, "USE NOW", "No Thanks", 0.5f},
      {&byVideo, true, WinScreenState::RewardedSkin, "<sprite=1 color=FFFFFF> WATCH", "No Thanks", 0.2f},
      {&byVideo, false, WinScreenState::Normal, nullptr, "Tap to Continue", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    skin.questData = *c.quest;
    // Deciding only picks the state; Render then brings texts, groups and handlers in line with
    // it.
    won.DecideWinScreenState(c.offered);
    ASSERT_EQ(won.state, c.state);
    won.Render(won.state);
    const bool offer = c.state != WinScreenState::Normal;
    EXPECT_EQ(Shown(won.RewardViewGroup.get()), offer);
    EXPECT_EQ(Shown(won.CelebrationText.get()), !offer);
    EXPECT_FALSE(Shown(won.BonusLevelEndGroup.get()));
    if (c.buttonText) {
      EXPECT_EQ(won.buttonText->text, c.buttonText);
    }
    // Each Render must replace the button's handler: the second offer still has one, and the
    // normal screen is left with none.
    EXPECT_EQ(won.skinButton->onClick.listenerCount(), offer ? 1u : 0u);
    EXPECT_EQ(won.tapToContinueText->text, c.continueText);
    EXPECT_FLOAT_EQ(won.tapToContinueText->color.a, c.continueAlpha);
    EXPECT_FLOAT_EQ(won.blackBackground->color.a, (offer ? 245.0f : 90.0f) / 255);
  }

  // The skin lives on this function's stack while the view belongs to the scene, so the pointer is
  // cleared before the skin goes away.
  view.data = nullptr;
}

// After a skin video has paid out the screen shows the skin as unlocked; "USE NOW" puts it on,
// "No Thanks" leaves it unlocked but not in use.
TEST_F(ScreensTest, APaidSkinVideoUnlocksTheSkinWhichIsUsedOnlyWhenChosen) {
  Build({.videoService = true});
  SkinManager& skins = *SkinManager::instance;
  std::vector<const HoleSkinData*> offered;  // locked hole skins for a video
  for (const auto& skin : skins.skinList)
    if (skin->Type == SkinType::Hole && skin->questData && skin->questData->type == QuestType::RewardedVideo &&
        !skins.IsSkinUnlocked(skin.get()))
      offered.push_back(static_cast<const HoleSkinData*>(skin.get()));
  // Two are needed, as the first round unlocks its skin and the second must start with a locked
  // one.
  ASSERT_GE(offered.size(), 2u) << "the catalogue has hole skins for videos";
  struct Case {
    bool useNow;
    const HoleSkinData* skin;
  };
  for (const Case& c : {Case{true, offered[0]}, Case{false, offered[1]}}) {
    SCOPED_TRACE(c.skin->skinName);
    // Read anew in each round: in the second it is the skin the first round put on, and "No
    // Thanks" has to leave that one in use.
    const HoleSkinData* before = SkinManager::GetSavedHoleSkin();
    // Both rounds play in the same scene; the second starts from the waiting state in which the
    // first ended.
    StartLevel();
    Win();
    WonScreen& won = *ui->WonScreen;
    // Replaces whatever skin the win itself may have offered with the one under test.
    won.RewardSkinView->Init(c.skin);
    won.DecideWinScreenState(true);
    ASSERT_EQ(won.state, WinScreenState::RewardedSkin);
    won.Render(won.state);
    RealSeconds(0.6);
    // The count runs over both rounds, so it is reset to let the check for 1 hold in each.
    videos->shown = 0;
    TapOn(*won.skinButton);
    ASSERT_EQ(videos->shown, 1);
    EXPECT_EQ(videos->lastShown, RewardType::Skin);
    GameController::OnRewardedFinished();
    Frames(1);
    // The payout changes the screen in place, and the same button now means "use" instead of
    // "watch".
    EXPECT_EQ(won.state, WinScreenState::SkinUnlocked);
    EXPECT_EQ(won.buttonText->text, "USE NOW");
    EXPECT_EQ(won.tapToContinueText->text, "No Thanks");
    EXPECT_TRUE(skins.IsSkinUnlocked(c.skin));
    EXPECT_EQ(game->GameState(), State::Won) << "the player still chooses";
    TapOn(c.useNow ? *won.skinButton : *won.TapToContinueButton);
    EXPECT_EQ(game->GameState(), State::WaitingToStart) << "either goes on to the next level";
    EXPECT_TRUE(skins.IsSkinUnlocked(c.skin));
    // Unlocked and in use are stored apart: both rounds unlock, but only "USE NOW" changes the
    // saved hole skin.
    EXPECT_EQ(SkinManager::GetSavedHoleSkin(), c.useNow ? c.skin : before);
  }
}

TEST_F(ScreensTest, AnUnknownWonScreenStateIsLoggedAndChangesNothing) {
  Build();
  StartLevel();
  Win();
  WonScreen& won = *ui->WonScreen;
  // Kept from the normal screen the win has shown, to compare with after the unknown state.
  const std::string before = won.tapToContinueText->text;
  testing_support::LogCapture log;
  // 9 matches no state the screen handles. Render has to log the number and return with texts and
  // groups as they were.
  won.Render(static_cast<WinScreenState>(9));
  EXPECT_TRUE(log.Contains("[WonScreen] WinScreenState error. State:9"));
  EXPECT_EQ(won.tapToContinueText->text, before);
  EXPECT_TRUE(Shown(won.CelebrationText.get()));
}
