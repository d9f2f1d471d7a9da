/*
 * Drives a real game controller through its life in a small scene: starting, winning, dying,
 * restarting and being paid for rewarded videos. The fixture builds the scene objects around it,
 * with fake videos and a fake analytics platform that record what they are told. A test usually
 * stores preferences first, then builds, then touches, wins or dies, and reads the state, the
 * stored level and the events sent. Preferences must be in place before the build, because the
 * controller reads the stored level and experiment groups as it starts. Bonus levels are negative
 * numbers, so -2 is the second bonus level.
 */
#include "game/game_flow/game_controller.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "fake_analytics_backends.hpp"
#include "game/analytics/fps_counter.hpp"
#include "game/analytics/kestro_ab_primitive.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/fever.hpp"
#include "game/character/protect_ball.hpp"
#include "game/economy/player_manager.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/game_flow/game_flow_components.hpp"
#include "game/level/level.hpp"
#include "game/level/level_creator.hpp"
#include "game/shared/i_video_ads.hpp"
#include "game/ui/color_controller.hpp"
#include "game/ui/loading_ui.hpp"
#include "game/ui/rate_popup.hpp"
#include "game/ui/settings_controller.hpp"
#include "game/ui/ui_controller.hpp"
#include "scene_fixture.hpp"

using engine::Prefs;
using pluxo::GameController;
using pluxo::RewardType;
using pluxo::State;
using testing_support::FakePlatform;
using testing_support::LogCapture;
using testing_support::SceneTest;

namespace {

// Preference key holding the player's group in the staged levels experiment; a missing key means
// no group has been stored yet.
constexpr const char* StagedTest = "pb_20190823_staged_levels2";

// Rewarded videos that are always ready; the test decides when one pays out.
class FakeVideoAds : public pluxo::IVideoAds {
 public:
  std::vector<RewardType> shown;
  std::vector<bool> gamesEnded;
  int levelStarts = 0;
  void InitAds() override {}
  void GameEnded(bool won) override { gamesEnded.push_back(won); }
  void LevelStarted() override { ++levelStarts; }
  bool ShouldOfferRewardedVideo(RewardType) override { return true; }
  void ShowRewarded(RewardType type) override { shown.push_back(type); }
};

// Owns the scene around one controller. The raw pointers are refilled by each Build, so after a
// second Build in one test they refer to the newest objects.
class GameControllerTest : public SceneTest {
 protected:
  void SetUp() override {
    // Preferences and the static skin callback outlive a single test, so both are reset on the way
    // in and on the way out.
    Prefs::DeleteAll();
    pluxo::SkinManager::OnSkinRewardedAdWatchedSuccesfuly = nullptr;
    platform.b->initialized = true;
    // Registered here for every test because one test replaces this template with an empty one,
    // and the asset database is shared.
    engine::AssetDatabase::Instance().RegisterTemplate(
        "RatePopup", [](engine::SceneObject& root) { root.AddComponent<pluxo::RatePopup>(); });
  }
  void TearDown() override {
    Prefs::DeleteAll();
    // Tests store lambdas here that capture local counters by reference; left in place they would
    // point at variables that no longer exist.
    pluxo::SkinManager::OnSkinRewardedAdWatchedSuccesfuly = nullptr;
  }

  // The game controller with the scene objects it talks to, after its first run.
  GameController& Build(const std::function<void(GameController&)>& configure = {}) {
    // Objects made between BeginConstruction and EndConstruction can be wired to one another
    // before the controller starts and reads its fields.
    scene.BeginConstruction();
    scene.CreateObject("UI").AddComponent<pluxo::UiController>();
    ads = &scene.CreateObject("VideoAds").AddComponent<FakeVideoAds>();
    level = &scene.CreateObject("Level").AddComponent<pluxo::Level>();
    auto& hole = scene.CreateObject("BlackHole").AddComponent<pluxo::BlackHole>();
    fever = &scene.CreateObject("Fever").AddComponent<pluxo::Fever>();
    hole.Fever = fever;
    level->BlackHole = &hole;
    character = &scene.CreateObject("ProtectBall");
    level->ProtectBall = &character->AddComponent<pluxo::ProtectBall>();
    loading = &scene.CreateObject("Loading");
    auto& loadingUi = loading->AddComponent<pluxo::LoadingUI>();
    secondLight = &scene.CreateObject("SecondLight");
    auto& settings = scene.CreateObject("Settings").AddComponent<pluxo::SettingsController>();
    auto& wallet = scene.CreateObject("Wallet").AddComponent<pluxo::PlayerManager>();

    auto& object = scene.CreateObject("GameController");
    object.AddComponent<pluxo::FpsCounter>();
    game = &object.AddComponent<GameController>();
    // The level numbers expected below rest on this interval: after level 2 comes bonus level -1,
    // then level 3.
    game->BonusLevelInterval = 3;
    game->Level = level;
    game->LoadingUI = &loadingUi;
    game->Settings = &settings;
    game->PlayerManager = &wallet;
    game->SecondLight = secondLight;
    // Runs after the defaults and before construction ends, so a test can replace or clear any
    // reference and the controller starts with that value.
    if (configure) configure(*game);
    scene.EndConstruction();
    Frames(1);
    return *game;
  }
  void Play() { game->OnTouchDown(); }
  // Takes a reward through its whole path: the request records the type, the static callback marks
  // the video as completed, and the next frame pays it out.
  void PayReward(RewardType type) {
    game->RequestRewardedAd(type);
    GameController::OnRewardedFinished();
    Frames(1);
  }
  size_t Popups() const { return scene.FindObjectsOfType<pluxo::RatePopup>().size(); }
  std::vector<std::string> Events() const { return platform.b->Names(); }
  bool Sent(const std::string& name) const { return platform.b->Find(name) != nullptr; }

  FakePlatform platform;
  GameController* game = nullptr;
  FakeVideoAds* ads = nullptr;
  pluxo::Level* level = nullptr;
  pluxo::Fever* fever = nullptr;
  engine::SceneObject* character = nullptr;
  engine::SceneObject* loading = nullptr;
  engine::SceneObject* secondLight = nullptr;
};

TEST_F(GameControllerTest, FreshInstallStartsAtLevelZeroWaitingForATouch) {
  Build();
  EXPECT_EQ(GameController::Instance, game);
  EXPECT_EQ(game->CurrentLevel(), 0);
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  EXPECT_EQ(game->CurrentStage(), 1);
  EXPECT_EQ(scene.time.targetFrameRate, 60);
  EXPECT_TRUE(character->activeSelf());
  EXPECT_EQ(game->GetGameplayAb(), 1);
  ASSERT_NE(game->Ab, nullptr);
  EXPECT_TRUE(Prefs::HasKey(StagedTest)) << "a new player joins the experiments";
}

struct StoredLevelCase {
  int stored;
  bool continueBonus;
  int expected;
};

class StoredLevelTest : public GameControllerTest, public ::testing::WithParamInterface<StoredLevelCase> {};

// The stored level has to be written before Build. The fallback 99 in the last check tells a
// missing key from a stored level.
TEST_P(StoredLevelTest, StartsAtTheStoredLevelOrTheLevelAfterAPendingBonus) {
  Prefs::SetInt("LevelKey", GetParam().stored);
  Build([&](GameController& g) { g.ContinueBonusLevelAfterKill = GetParam().continueBonus; });
  EXPECT_EQ(game->CurrentLevel(), GetParam().expected);
  EXPECT_EQ(character->activeSelf(), GetParam().expected >= 0) << "the character sits out bonus levels";
  EXPECT_EQ(Prefs::GetInt("LevelKey", 99), GetParam().stored) << "reading never writes";
}

// With an interval of 3, a pending bonus level -2 leads on to 2 * 3 = 6 and -1 leads to 3. With
// the flag off -2 is played again, and normal levels ignore the flag.
INSTANTIATE_TEST_SUITE_P(Levels, StoredLevelTest,
                         ::testing::Values(StoredLevelCase{5, false, 5}, StoredLevelCase{5, true, 5},
                                           StoredLevelCase{-2, true, 6}, StoredLevelCase{-2, false, -2},
                                           StoredLevelCase{-1, true, 3}));

TEST_F(GameControllerTest, StageNumbersOfNormalAndBonusLevels) {
  Build();
  struct Case {
    int level, stage, stageStart;
  };
  // A normal level's stage is level / 3 + 1, so level 5 is in stage 2, which starts at 3. Bonus
  // level -n belongs to stage n, the one it ends: -4 gives stage 4, starting at (4 - 1) * 3 = 9.
  for (const Case& c :
       {Case{0, 1, 0}, Case{2, 1, 0}, Case{3, 2, 3}, Case{5, 2, 3}, Case{9, 4, 9}, Case{-1, 1, 0}, Case{-4, 4, 9}}) {
    game->SetCurrentLevel(c.level);
    EXPECT_EQ(game->CurrentStage(), c.stage) << c.level;
    EXPECT_EQ(game->StageStart(), c.stageStart) << c.level;
  }
}

TEST_F(GameControllerTest, LevelOrderPlaysABonusLevelInPlaceOfEveryIntervalMultiple) {
  Build();
  struct Case {
    int interval;
    std::vector<int> order;
  };
  // With interval 3, level 2 would be followed by 3, a multiple, so bonus -1 is played first and
  // then leads to 1 * 3 = 3. Interval 1 puts a bonus level after each normal one.
  for (const Case& c : {Case{3, {0, 1, 2, -1, 3, 4, 5, -2, 6, 7}}, Case{1, {0, -1, 1, -2, 2, -3}},
                        Case{5, {0, 1, 2, 3, 4, -1, 5, 6}}}) {
    game->BonusLevelInterval = c.interval;
    int level = c.order.front();
    for (size_t i = 1; i < c.order.size(); ++i) {
      // The result is fed back in, so the bonus levels are also checked as starting points.
      level = game->CalculateNextLevelOnLevelWon(level);
      EXPECT_EQ(level, c.order[i]) << "interval " << c.interval << ", step " << i;
    }
  }
}

TEST_F(GameControllerTest, ABonusIntervalBelowOneIsLoggedAndTakenAsOne) {
  LogCapture log;
  Build([](GameController& g) { g.BonusLevelInterval = 0; });
  EXPECT_EQ(game->BonusLevelInterval, 1);
  EXPECT_TRUE(log.Contains("BonusLevelInterval 0 is below 1"));
  // With the interval taken as 1, level 1 is already a multiple, so level 0 is followed by bonus
  // level -1.
  EXPECT_EQ(game->CalculateNextLevelOnLevelWon(0), -1);
}

TEST_F(GameControllerTest, EachSceneReferenceLeftUnsetIsLoggedOnce) {
  using Clear = std::function<void(GameController&)>;
  // The first case clears nothing and must log nothing, which shows that the fully wired scene is
  // quiet and the other cases' single line comes from the cleared field.
  const std::vector<std::pair<std::string, Clear>> cases = {
      {"", [](GameController&) {}},
      {"CameraGo", [](GameController& g) { g.CameraGo = nullptr; }},
      {"ColorController", [](GameController& g) { g.ColorController = nullptr; }},
      {"Settings", [](GameController& g) { g.Settings = nullptr; }},
      {"LoadingUI", [](GameController& g) { g.LoadingUI = nullptr; }},
      {"PlayerManager", [](GameController& g) { g.PlayerManager = nullptr; }},
      {"SecondLight", [](GameController& g) { g.SecondLight = nullptr; }},
  };
  for (const auto& [name, clearOne] : cases) {
    SCOPED_TRACE(name);
    const Clear& clear = clearOne;  // clang 14 cannot capture a structured binding in a lambda
    // Capturing starts before Build because the missing references are reported while the
    // controller starts up.
    LogCapture log;
    Build([&](GameController& g) {
      // Build leaves these two references unset, so they are filled here before one field is
      // cleared; otherwise they would add lines of their own.
      g.CameraGo = &scene.CreateObject("Main Camera");
      g.ColorController = &scene.CreateObject("Colors").AddComponent<pluxo::ColorController>();
      clear(g);
    });
    EXPECT_EQ(log.Count("is not set in the scene"), name.empty() ? 0u : 1u);
    EXPECT_EQ(log.Contains("[GameController] " + name + " is not set in the scene"), !name.empty());
    // The controller must be gone before the next Build, since a second one would remove itself
    // while the first is still the instance.
    scene.Destroy(game->gameObject());
    Frames(1);
  }
}

TEST_F(GameControllerTest, TouchStartsPlayOnceAndReportsTheLevel) {
  // Starting on a bonus level makes the touch send BonusLevelStart as well as LevelStarted.
  Prefs::SetInt("LevelKey", -1);
  Build();
  // Set before the touch, because the gem count is read when the event is sent.
  level->TotalGemCount = 12;
  Play();
  EXPECT_EQ(game->GameState(), State::Playing);
  EXPECT_EQ(ads->levelStarts, 1);
  Play();  // a second touch while playing does nothing
  EXPECT_EQ(ads->levelStarts, 1);
  ASSERT_TRUE(Sent("LevelStarted"));
  EXPECT_EQ(platform.b->Find("LevelStarted")->parameters, (pluxo::AnalyticsParams{{"level", -1}}));
  ASSERT_TRUE(Sent("BonusLevelStart"));
  EXPECT_EQ(std::get<int32_t>(*platform.b->Find("BonusLevelStart")->parameters.Find("gem_count")), 12);
}

TEST_F(GameControllerTest, WinningStoresTheNextLevelAndOnlyAWinDoes) {
  Prefs::SetInt("LevelKey", 2);
  Build();
  game->Won();  // not playing yet
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  EXPECT_EQ(Prefs::GetInt("LevelKey", 99), 2);

  Play();
  game->Won();
  EXPECT_EQ(game->GameState(), State::Won);
  EXPECT_EQ(game->CurrentLevel(), -1);
  EXPECT_EQ(Prefs::GetInt("LevelKey", 99), -1);
  EXPECT_EQ(ads->gamesEnded, (std::vector<bool>{true}));
  ASSERT_TRUE(Sent("LevelPassed"));
  // The event names the level just passed, 2, although the current level has already moved on to
  // -1.
  EXPECT_EQ(platform.b->Find("LevelPassed")->parameters, (pluxo::AnalyticsParams{{"level", 2}}));
  game->Won();  // ignored outside play
  EXPECT_EQ(game->CurrentLevel(), -1);

  game->RestartGameplay();
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  EXPECT_FALSE(character->activeSelf()) << "bonus level next";
  Play();
  game->Won();
  EXPECT_EQ(Prefs::GetInt("LevelKey", 99), 3);
}

TEST_F(GameControllerTest, RatePopupOpensAfterReachingLevelsThreeAndTenUnlessRated) {
  struct Case {
    int from;
    int ratedOnce;  // -2: nothing stored
    size_t popups;
  };
  // What counts is the level reached: winning -1 leads to 3 and winning 9 leads to 10, while 1 and
  // 4 lead to 2 and 5. A stored 0 or 1 blocks the popup, but a stored -1 counts as no answer.
  for (const Case& c : {Case{-1, -2, 1}, Case{9, -2, 1}, Case{1, -2, 0}, Case{4, -2, 0}, Case{-1, 1, 0}, Case{9, 0, 0},
                        Case{-1, -1, 1}}) {
    SCOPED_TRACE(c.from);
    // The win in the previous case stored a new level and perhaps an answer was set, so each case
    // starts from empty preferences.
    Prefs::DeleteAll();
    if (c.ratedOnce != -2) Prefs::SetInt("RatedOnce", c.ratedOnce);
    Prefs::SetInt("LevelKey", c.from);
    Build();
    Play();
    game->Won();
    Frames(1);
    EXPECT_EQ(Popups(), c.popups);
    // An open popup would still be counted in the next case.
    for (auto* popup : scene.FindObjectsOfType<pluxo::RatePopup>()) scene.Destroy(popup->gameObject());
    scene.Destroy(game->gameObject());
    Frames(1);
  }
}

TEST_F(GameControllerTest, RateButtonAndRatedOnce) {
  Build();
  EXPECT_TRUE(game->ShouldShowRateButton());
  // An answer of 0 separates the two rules: the button stays until the answer is 1, while the
  // popup is blocked by any stored answer from 0 up.
  Prefs::SetInt("RatedOnce", 0);
  EXPECT_TRUE(game->ShouldShowRateButton());
  game->ShowRatePopup(true);
  EXPECT_EQ(Popups(), 0u) << "any stored answer blocks the popup";
  game->OnRatedOnce();
  EXPECT_EQ(Prefs::GetInt("RatedOnce", -1), 1);
  EXPECT_FALSE(game->ShouldShowRateButton());
}

TEST_F(GameControllerTest, MissingRatePopupTemplateIsLoggedNotFatal) {
  Build();
  LogCapture log;
  // Replaces the fixture's template with one that has no RatePopup component, so the object can be
  // created but holds no popup to open.
  engine::AssetDatabase::Instance().RegisterTemplate("RatePopup", [](engine::SceneObject&) {});
  game->ShowRatePopup(true);
  EXPECT_EQ(Popups(), 0u);
  EXPECT_TRUE(log.Contains("\"RatePopup\""));
}

TEST_F(GameControllerTest, DeathIsIgnoredOutsidePlayAndDuringFever) {
  Build();
  game->Died({});
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  Play();
  // Fever shields the player: the same call that is ignored here ends the level once the flag is
  // cleared.
  fever->IsInFever = true;
  game->Died({});
  EXPECT_EQ(game->GameState(), State::Playing);
  EXPECT_FALSE(Sent("LevelFailed"));
  fever->IsInFever = false;
  game->Died({});
  EXPECT_EQ(game->GameState(), State::Dead);
  game->Died({});
  EXPECT_EQ(ads->gamesEnded, (std::vector<bool>{false})) << "a second death is ignored";
  ASSERT_TRUE(Sent("LevelFailed"));
  // Died was given an empty argument, so the event reports the piece as "N-A".
  EXPECT_EQ(platform.b->Find("LevelFailed")->parameters,
            (pluxo::AnalyticsParams{{"level", 0}, {"piece", std::string("N-A")}}));
}

struct StagedRestartCase {
  int group;
  int restartLevel;
};

class StagedRestartTest : public GameControllerTest, public ::testing::WithParamInterface<StagedRestartCase> {};

TEST_P(StagedRestartTest, RestartAfterDeathReplaysTheLevelOrItsStageStart) {
  Prefs::SetInt(StagedTest, GetParam().group);
  Prefs::SetInt("LevelKey", 5);
  Build();
  EXPECT_EQ(game->IsStagedLevelsEnabled(), GetParam().group > 0);
  Play();
  game->Died({});
  game->RestartGameplay();
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  EXPECT_EQ(game->CurrentLevel(), GetParam().restartLevel);
  EXPECT_EQ(Prefs::GetInt("LevelKey", 99), 5) << "a death never stores a level";
}

// Level 5 with interval 3 lies in the stage that starts at 3. Only group 2 goes back there; group
// 1 counts as enabled but replays level 5, as do groups 0 and -1.
INSTANTIATE_TEST_SUITE_P(Groups, StagedRestartTest,
                         ::testing::Values(StagedRestartCase{2, 3}, StagedRestartCase{1, 5}, StagedRestartCase{0, 5},
                                           StagedRestartCase{-1, 5}));

TEST_F(GameControllerTest, RestartOnlyFromALevelEnd) {
  Build();
  // This first call comes before any touch and must leave the controller ready to start, or the
  // Play below would not reach Playing.
  game->RestartGameplay();
  Play();
  game->RestartGameplay();
  EXPECT_EQ(game->GameState(), State::Playing);
}

TEST_F(GameControllerTest, ContinueRewardResumesOnTheNextTouch) {
  Build();
  Play();
  game->Died({});
  game->RequestRewardedAd(RewardType::Continue);
  EXPECT_EQ(ads->shown, (std::vector<RewardType>{RewardType::Continue}));
  EXPECT_EQ(game->rewardType, RewardType::Continue);
  Frames(3);
  EXPECT_EQ(game->GameState(), State::Dead) << "no reward without a completed video";

  LogCapture log;
  // The callback itself changes no state; it leaves the payout to the controller's next frame,
  // which is why the state is checked on both sides of Frames.
  GameController::OnRewardedFinished();
  EXPECT_EQ(game->GameState(), State::Dead) << "paid on the main thread's next frame";
  Frames(1);
  EXPECT_TRUE(log.Contains("OnRewardedFinished"));
  EXPECT_TRUE(log.Contains("HandleRewardedCallback Type:Continue"));
  EXPECT_EQ(game->GameState(), State::Playing);
  ASSERT_TRUE(Sent("RewardedShown"));
  EXPECT_EQ(std::get<std::string>(*platform.b->Find("RewardedShown")->parameters.Find("source")), "second_chance");

  // The video starts are compared across the resuming touch, and the event list is counted over
  // the whole test: one run with a second chance reports LevelStarted once.
  const size_t startsBefore = static_cast<size_t>(ads->levelStarts);
  Play();  // resumes, it is not a new start
  EXPECT_EQ(static_cast<size_t>(ads->levelStarts), startsBefore);
  const auto names = Events();
  EXPECT_EQ(std::count(names.begin(), names.end(), "LevelStarted"), 1);
  EXPECT_EQ(game->GameState(), State::Playing);
}

TEST_F(GameControllerTest, GemMultiplierRewardBanksAndRestartsOnTheNextLevel) {
  Prefs::SetInt("LevelKey", -1);
  Build();
  Play();
  // 7 gems collected and tripled give the 21 expected in the wallet, with nothing left over as
  // collected.
  game->PlayerManager->CollectGem(7);
  game->Won();
  ASSERT_EQ(game->CurrentLevel(), 3);
  PayReward(RewardType::GemMultiplier);
  EXPECT_EQ(game->PlayerManager->SavedGemAmount(), 21) << "the level's gems are banked three times";
  EXPECT_EQ(game->PlayerManager->CollectedGem(), 0);
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  EXPECT_EQ(game->CurrentLevel(), 3);
  ASSERT_TRUE(Sent("BonusLevelEnd"));
  // Winning bonus level -1 has already moved the controller on to 3, so that is the level this
  // event carries.
  EXPECT_EQ(std::get<int32_t>(*platform.b->Find("BonusLevelEnd")->parameters.Find("level")), 3);
  ASSERT_TRUE(Sent("RewardedShown"));
  EXPECT_EQ(std::get<std::string>(*platform.b->Find("RewardedShown")->parameters.Find("source")), "gem_multiplier_3");

  const int starts = ads->levelStarts;
  Play();
  EXPECT_EQ(ads->levelStarts, starts + 1) << "the next touch starts the level normally";
}

TEST_F(GameControllerTest, SkinRewardRunsTheWaitingScreensAction) {
  Build();
  int paid = 0;
  pluxo::SkinManager::OnSkinRewardedAdWatchedSuccesfuly = [&] { ++paid; };
  // Paying a skin leaves the game state alone, so the next touch is still an ordinary first start
  // and not a resume.
  PayReward(RewardType::Skin);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  Play();
  EXPECT_EQ(game->GameState(), State::Playing);
  EXPECT_EQ(ads->levelStarts, 1);
}

TEST_F(GameControllerTest, AtMostOneRewardPerFrameAndUnknownTypesAreIgnored) {
  Build();
  int paid = 0;
  pluxo::SkinManager::OnSkinRewardedAdWatchedSuccesfuly = [&] { ++paid; };
  game->RequestRewardedAd(RewardType::Skin);
  GameController::OnRewardedFinished();
  // Two completions before the same frame merge into one payout. They are not queued, which is why
  // three frames still pay once.
  GameController::OnRewardedFinished();
  Frames(3);
  EXPECT_EQ(paid, 1);

  // Joined before the frame runs, so the completion is certain to be noted by then. No new request
  // is made: the type is still Skin from before.
  std::thread sdk([] { GameController::OnRewardedFinished(); });
  sdk.join();
  Frames(1);
  EXPECT_EQ(paid, 2) << "a completion from an SDK thread is paid on the main thread";

  LogCapture log;
  // Written to the field directly, so the controller meets a value outside the enum only when it
  // comes to pay.
  game->rewardType = static_cast<RewardType>(9);
  GameController::OnRewardedFinished();
  Frames(1);
  EXPECT_EQ(paid, 2);
  EXPECT_TRUE(log.Contains("is not a reward type"));
}

TEST_F(GameControllerTest, LoadingOverlayLiftsAfterFourSecondsOfGameTime) {
  Build();
  EXPECT_TRUE(loading->activeSelf());
  Seconds(3.8);
  EXPECT_TRUE(loading->activeSelf());
  Seconds(0.4);
  EXPECT_FALSE(loading->activeSelf());
}

TEST_F(GameControllerTest, LoadingOverlayWaitsInGameTimeNotRealTime) {
  struct Case {
    float timeScale;
    double stillUpAt, liftedBy;  // real seconds after start
  };
  // The overlay needs 4 seconds of game time, so it takes 4 / 0.5 = 8 real seconds at half speed
  // and 4 / 2 = 2 at double speed; each pair of times brackets that moment.
  for (const Case& c : {Case{1.0f, 3.8, 4.2}, Case{0.5f, 7.8, 8.2}, Case{2.0f, 1.9, 2.1}}) {
    SCOPED_TRACE(c.timeScale);
    scene.time.timeScale = c.timeScale;
    Build();
    Seconds(c.stillUpAt);
    EXPECT_TRUE(loading->activeSelf());
    Seconds(c.liftedBy - c.stillUpAt);
    EXPECT_FALSE(loading->activeSelf());
    scene.Destroy(game->gameObject());
    Frames(1);
  }
}

TEST_F(GameControllerTest, SecondLightFollowsPerformanceOnCertainLevels) {
  Build();
  struct Case {
    int level;
    bool changes;
  };
  for (const Case& c : {Case{1, true}, Case{4, true}, Case{9, true}, Case{0, false}, Case{2, false}, Case{5, false}}) {
    game->SetCurrentLevel(c.level);
    // Switched on again for each level, so finding it off can only be the result of the call that
    // follows.
    secondLight->SetActive(true);
    game->SetDevicePerformance(false);
    EXPECT_EQ(secondLight->activeSelf(), !c.changes) << c.level;
  }
  // The level is still 5 from the loop, where SetDevicePerformance leaves the light alone;
  // SetQualityLevel switches it regardless.
  game->SetQualityLevel(2);
  EXPECT_TRUE(secondLight->activeSelf());
  game->SetQualityLevel(1);
  EXPECT_FALSE(secondLight->activeSelf());
}

TEST_F(GameControllerTest, EveryLogLineGoesToTheCrashReporter) {
  Build();
  engine::Log::Warning("a line for the crash reporter");
  EXPECT_NE(std::find(platform.crashes->lines.begin(), platform.crashes->lines.end(), "a line for the crash reporter"),
            platform.crashes->lines.end());
  scene.Destroy(game->gameObject());
  Frames(1);
  // Counted after the controller is destroyed, so lines logged during its removal do not disturb
  // the comparison.
  const size_t before = platform.crashes->lines.size();
  engine::Log::Info("after the controller is gone");
  EXPECT_EQ(platform.crashes->lines.size(), before);
}

TEST_F(GameControllerTest, ASecondControllerRemovesItself) {
  Build();
  // A Ref turns false once its object is destroyed, so it can be tested here where a plain pointer
  // could not.
  engine::Ref<GameController> other = &scene.CreateObject("Other").AddComponent<GameController>();
  EXPECT_EQ(GameController::Instance, game);
  EXPECT_FALSE(other) << "its object is destroyed at once";
  Frames(1);
  EXPECT_EQ(scene.Find("Other"), nullptr);
}

TEST_F(GameControllerTest, DeathSlowsTimeForOneRealSecondThenEasesBack) {
  Build();
  // The steps are read before the death, since they are what must come back at the end.
  const float fixedStep = scene.time.fixedDeltaTime;
  const float maxStep = scene.time.maximumDeltaTime;
  Play();
  game->Died({});
  EXPECT_FLOAT_EQ(scene.time.timeScale, 0.25f);
  EXPECT_FLOAT_EQ(scene.time.fixedDeltaTime, fixedStep * 0.5f);
  EXPECT_FLOAT_EQ(scene.time.maximumDeltaTime, maxStep * 0.25f);

  // The checks fall at 0.9, 1.5 and 2.1 real seconds after the death: still held at a quarter
  // speed, easing back, and finished.
  Seconds(0.9);  // real time
  EXPECT_FLOAT_EQ(scene.time.timeScale, 0.25f);
  Seconds(0.6);
  EXPECT_GT(scene.time.timeScale, 0.25f);
  EXPECT_LT(scene.time.timeScale, 1.0f);
  EXPECT_FLOAT_EQ(scene.time.fixedDeltaTime, fixedStep * 0.5f) << "steps come back only at the end";
  Seconds(0.6);
  EXPECT_FLOAT_EQ(scene.time.timeScale, 1.0f);
  EXPECT_FLOAT_EQ(scene.time.fixedDeltaTime, fixedStep);
  EXPECT_FLOAT_EQ(scene.time.maximumDeltaTime, maxStep);
}

TEST_F(GameControllerTest, ADeathDuringTheSlowMotionStillRestoresTheOriginalSteps) {
  Build();
  const float fixedStep = scene.time.fixedDeltaTime;
  const float maxStep = scene.time.maximumDeltaTime;
  Play();
  game->Died({});
  Seconds(0.5);
  PayReward(RewardType::Continue);
  Play();
  // This death comes while the steps are still reduced. Taking the current values as the originals
  // would give a quarter of the fixed step now and leave it at half afterwards.
  game->Died({});
  EXPECT_FLOAT_EQ(scene.time.timeScale, 0.25f);
  EXPECT_FLOAT_EQ(scene.time.fixedDeltaTime, fixedStep * 0.5f) << "not halved twice";
  Seconds(2.2);
  EXPECT_FLOAT_EQ(scene.time.timeScale, 1.0f);
  EXPECT_FLOAT_EQ(scene.time.fixedDeltaTime, fixedStep);
  EXPECT_FLOAT_EQ(scene.time.maximumDeltaTime, maxStep);
}

TEST_F(GameControllerTest, CameraFieldOfViewComesFromTheExperiment) {
  struct Case {
    int gameplayGroup;  // -2: a new player
    float fov;
  };
  // Only group 2 widens the view to 72. The gameplay type stays 1 in all three cases, so the group
  // affects the camera and not the type.
  for (const Case& c : {Case{-2, 67}, Case{1, 67}, Case{2, 72}}) {
    Prefs::DeleteAll();
    if (c.gameplayGroup != -2) Prefs::SetInt("pb_20190515_gameplay_type1", c.gameplayGroup);
    engine::Camera* camera = nullptr;
    Build([&](GameController& g) {
      auto& cameraObject = scene.CreateObject("Main Camera");
      camera = &cameraObject.AddComponent<engine::Camera>();
      g.CameraGo = &cameraObject;
    });
    EXPECT_FLOAT_EQ(camera->fieldOfView, c.fov) << c.gameplayGroup;
    EXPECT_EQ(game->GetGameplayAb(), 1);
    scene.Destroy(game->gameObject());
    Frames(1);
  }
}

TEST_F(GameControllerTest, TheLevelDataExperimentChoosesTheLevelCreatorsData) {
  // The process id in the name keeps test runs at the same time from sharing one cache folder.
  const auto cacheFolder = std::filesystem::temp_directory_path() / ("pluxo_gc_levels_" + std::to_string(::getpid()));
  std::vector<int> premade;
  for (int group : {0, 1}) {
    Prefs::DeleteAll();
    Prefs::SetInt("pb_20190718_level_data2", group);
    pluxo::LevelCreator* creator = nullptr;
    Build([&](GameController& g) {
      creator = &scene.CreateObject("LevelCreator").AddComponent<pluxo::LevelCreator>();
      // Set before construction ends, so the creator does not start with its default folder.
      creator->DataFolder = cacheFolder;
      g.LevelCreator = creator;
    });
    EXPECT_EQ(game->Ab->GetInt("level_data_2"), group);
    // Packs both counts into one number, so a difference in either shows: 12 normal and 3 bonus
    // levels would give 12003.
    premade.push_back(creator->premadeNormalLevelCount() * 1000 + creator->premadeBonusLevelCount());
    scene.Destroy(game->gameObject());
    scene.Destroy(creator->gameObject());
    Frames(1);
  }
  std::filesystem::remove_all(cacheFolder);
  EXPECT_GT(premade[0], 0);
  EXPECT_NE(premade[0], premade[1]) << "group 1 reads the other level data";
}

TEST_F(GameControllerTest, SceneSetFieldsLoadFromATemplate) {
  // The template names its component by type, so the type has to be registered before the template
  // is instantiated.
  pluxo::RegisterGameFlowComponents();
  const engine::ObjectTemplate gameTemplate("Test/Game", nlohmann::json::parse(R"({
    "name": "Game",
    "components": [{"type": "GameController", "BonusLevelInterval": 4, "ContinueBonusLevelAfterKill": true,
                    "CameraGo": {"ref": "Main Camera"}, "SecondLight": {"ref": "Second Light"}}],
    "children": [{"name": "Main Camera"}, {"name": "Second Light"}]
  })"));
  Prefs::SetInt("LevelKey", -2);
  auto* root = engine::AssetDatabase::Instance().Instantiate(gameTemplate);
  ASSERT_NE(root, nullptr);
  auto* loaded = root->GetComponent<GameController>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->BonusLevelInterval, 4);
  EXPECT_TRUE(loaded->ContinueBonusLevelAfterKill);
  ASSERT_TRUE(loaded->CameraGo);
  EXPECT_EQ(loaded->CameraGo->name, "Main Camera");
  ASSERT_TRUE(loaded->SecondLight);
  EXPECT_EQ(loaded->SecondLight->name, "Second Light");
  // Bonus level -2 with the template's interval of 4 leads to 2 * 4 = 8, which needs both the
  // interval and the continue flag to be set already.
  EXPECT_EQ(loaded->CurrentLevel(), 8) << "fields are set before creation reads the stored level";
}

}  // namespace
