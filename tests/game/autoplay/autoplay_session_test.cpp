/*
 * Plays whole autoplay sessions in a headless game and checks the attempts they report: wins,
 * deaths, retries, time limits, continues and followed levels. The fixture's Play alternates the
 * session's AfterFrame with one frame of the application until the session says it is over. A
 * callback on both sides of each frame lets a test watch the game through GameController::Instance
 * or change it. Tests notice a start or a rebuilt track by comparing the state after a frame with
 * the state after the previous one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/input/input_source.hpp"
#include "engine/platform/screen.hpp"
#include "engine/scene/scene.hpp"
#include "game/autoplay/autoplay_game.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/autoplay/screen_driver.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/black_hole_touch_controller.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/level/level.hpp"
#include "game/shared/i_video_ads.hpp"
#include "headless_game_fixture.hpp"

using namespace pluxo;
using engine::Input;
using engine::Vector3;

namespace {

// A made-up frame cost handed to the session in place of a measured one, so recorded wall time can
// be predicted: 600 frames come to 0.6 seconds.
constexpr double FrameWallSeconds = 0.001;
// Keeps a session that never ends from hanging the test run. At 60 frames to a game second it
// allows about 3333 game seconds for all attempts together.
constexpr int FrameLimit = 200000;

// Null while there is no controller or it holds no level. Callers ask again at each use instead of
// keeping the pointer.
Level* TheLevel() { return GameController::Instance ? GameController::Instance->Level.get() : nullptr; }

// Counts the hole's steps that its touch controller dropped for leaving the box: each frame of
// play, the hole's move relative to the character against the step its finger asked for.
class DroppedSteps {
 public:
  // Has to run just before the frame and After just after it, since the pair measures the movement
  // of exactly one frame.
  void Before() {
    _playing = Playing();
    if (!_playing) return;
    _hole = TheLevel()->BlackHole->transform().position();
    _ballZ = TheLevel()->BallZ;
  }
  void After() {
    // Play must hold on both sides of the frame; a frame in which the level starts or ends moves
    // things for other reasons and would give false counts.
    if (!_playing || !Playing() || Input::touchCount() == 0) return;
    const engine::Touch& touch = Input::GetTouch(0);
    if (touch.phase != engine::TouchPhase::Moved) return;
    const BlackHole& hole = *TheLevel()->BlackHole;
    const auto* limits = hole.GetComponent<BlackHoleTouchController>();
    if (!limits || !limits->enabled()) return;
    // Turns finger pixels into world units: with a sensitivity of 2 and a screen 960 high, 30
    // pixels ask for 30 * 2 / 960 = 0.0625.
    const float scale = limits->Sensitivity / static_cast<float>(engine::Screen::height());
    const Vector3 asked{touch.deltaPosition.x * scale, 0, touch.deltaPosition.y * scale};
    // The character's own advance is taken off, leaving the hole's move relative to it. If the
    // hole went 0.05 forward while BallZ grew by 0.01, the finger's share is 0.04.
    const Vector3 moved = hole.transform().position() - _hole - Vector3{0, 0, TheLevel()->BallZ - _ballZ};
    // The axes are judged apart, so a step refused on both counts twice. Only a step that vanished
    // is counted: the request must exceed 1e-5 while the move stays under 1e-7, and one that was
    // merely shortened passes.
    if (std::fabs(asked.x) > 1e-5f && std::fabs(moved.x) < 1e-7f) ++count;
    if (std::fabs(asked.z) > 1e-5f && std::fabs(moved.z) < 1e-7f) ++count;
  }
  int count = 0;

 private:
  static bool Playing() {
    // TheLevel comes first because a level implies a controller, which makes the use of Instance
    // at the end valid.
    return TheLevel() && TheLevel()->BlackHole && GameController::Instance->GameState() == State::Playing;
  }
  // The two values below describe the current frame only while this is true; Before leaves them
  // stale otherwise.
  bool _playing = false;
  Vector3 _hole;
  float _ballZ = 0;
};

class AutoplaySessionTest : public autoplay_test::HeadlessGameTest {
 protected:
  // Plays the session as the application does, each frame taking 1 ms of real time;
  // `around(true)` runs before each frame and `around(false)` after it.
  void Play(AutoplayGame& game, const std::function<void(bool before)>& around = {}) {
    int frames = 0;
    // AfterFrame is asked before the first frame too. When the session ends, the short circuit
    // leaves `frames` alone; when the limit is hit, the last increment takes it to FrameLimit + 1,
    // so the check after the loop fails.
    while (game.session().AfterFrame(FrameWallSeconds) && frames++ < FrameLimit) {
      if (around) around(true);
      // A failed ASSERT leaves only Play, not the test that called it, so the checks after Play
      // still run.
      ASSERT_TRUE(app.RunOneFrame(game.scene()));
      if (around) around(false);
    }
    EXPECT_LT(frames, FrameLimit) << "the session came to an end";
  }
};

}  // namespace

TEST_F(AutoplaySessionTest, ThePlayerWinsEachLevelAtItsFirstAttempt) {
  std::vector<AttemptRecord> lines;
  // Three attempts are allowed for each level, yet two records are expected for levels 0 and 1,
  // which shows that a win ends a level's attempts early.
  AutoplayGame game(app, {false, 1, {0, 1}, 3, Frame}, [&](const AttemptRecord& a) { lines.push_back(a); });
  ASSERT_TRUE(game.loaded());
  DroppedSteps dropped;
  std::vector<double> runSeconds;  // per level, the track's length over the group's speed
  std::vector<int> bitsBuilt;
  State last = State::WaitingToStart;
  Play(game, [&](bool before) {
    if (before) return dropped.Before();
    dropped.After();
    const State state = GameController::Instance->GameState();
    // True only on the frame that enters play, so each start adds one entry. A lost attempt would
    // add an extra one and fail the size check below, which also keeps runSeconds[i] and
    // bitsBuilt[i] matched to attempt i.
    if (state == State::Playing && last != State::Playing) {
      const Level& level = *TheLevel();
      // Time is distance over speed: 30 units left at speed 2 would take 15 seconds.
      runSeconds.push_back((level.finishZ() - level.BallZ) / level.Speed);
      bitsBuilt.push_back(level.TotalBitCount);
    }
    last = state;
  });
  EXPECT_FALSE(game.session().failed()) << game.session().failure();
  const auto& attempts = game.session().report().attempts();
  ASSERT_EQ(attempts.size(), 2u) << "a won level is not played again";
  ASSERT_EQ(runSeconds.size(), 2u);
  for (size_t i = 0; i < attempts.size(); ++i) {
    const AttemptRecord& a = attempts[i];
    EXPECT_EQ(a.level, static_cast<int>(i));
    EXPECT_EQ(a.attempt, 1);
    EXPECT_EQ(a.result, AttemptResult::Won);
    EXPECT_EQ(a.bitsInLevel, bitsBuilt[i]);
    EXPECT_GT(a.bitsSwallowed, 0);
    EXPECT_LE(a.bitsSwallowed, a.bitsInLevel);
    EXPECT_NEAR(a.gameSeconds, runSeconds[i], 0.1) << "from the starting touch to the finish";
    EXPECT_NEAR(static_cast<double>(a.frames), a.gameSeconds * 60, 2);
    // The tolerance of 0.0015 leaves room for one frame of 0.001 more or less at the ends of an
    // attempt, but not for two.
    EXPECT_NEAR(a.wallSeconds, static_cast<double>(a.frames) * FrameWallSeconds, 0.0015);
    EXPECT_EQ(a.screensPassed, std::vector<std::string>{"won: Tap to Continue"}) << "tapped, not waited out";
  }
  EXPECT_EQ(dropped.count, 0) << "every step of the hole stayed in its box";
  EXPECT_EQ(lines.size(), attempts.size()) << "each attempt is reported as it ends";
}

TEST_F(AutoplaySessionTest, IdleTheCharacterDiesAtEveryAttemptAndEachLevelIsTriedAgain) {
  AutoplayGame game(app, {true, 1, {2, 3}, 2, Frame});
  ASSERT_TRUE(game.loaded());
  int builds = 0;                 // tracks laid out again for a start
  std::vector<float> startBallZ;  // where the character is when each attempt starts
  std::vector<int> startSwallowed;
  State last = State::WaitingToStart;
  Play(game, [&](bool before) {
    if (before) return;
    const State state = GameController::Instance->GameState();
    // `last` begins as WaitingToStart, so the track laid out at loading is not counted. The four
    // counted are the restarts after each of the four deaths.
    if (state == State::WaitingToStart && last != State::WaitingToStart) ++builds;
    if (state == State::Playing && last != State::Playing) {
      startBallZ.push_back(TheLevel()->BallZ);
      startSwallowed.push_back(TheLevel()->BlackHole->SwallowedCount);
    }
    last = state;
  });
  EXPECT_FALSE(game.session().failed()) << game.session().failure();
  const auto& attempts = game.session().report().attempts();
  ASSERT_EQ(attempts.size(), 4u);
  const int levels[] = {2, 2, 3, 3};
  for (size_t i = 0; i < attempts.size(); ++i) {
    EXPECT_EQ(attempts[i].level, levels[i]);
    // With two attempts a level, indexes 0 to 3 give attempts 1, 2, 1, 2.
    EXPECT_EQ(attempts[i].attempt, static_cast<int>(i % 2) + 1);
    EXPECT_EQ(attempts[i].result, AttemptResult::Died);
    EXPECT_EQ(attempts[i].screensPassed, std::vector<std::string>{"lost: Tap to restart"});
  }
  EXPECT_EQ(builds, 4) << "laid out again for every attempt after the first, and by the last lost screen's restart";
  ASSERT_EQ(startBallZ.size(), 4u);
  EXPECT_NEAR(startBallZ[1], startBallZ[0], 1e-4f) << "a second attempt starts where the first did";
  EXPECT_NEAR(startBallZ[3], startBallZ[2], 1e-4f);
  for (int swallowed : startSwallowed) EXPECT_EQ(swallowed, 0) << "every attempt starts with nothing swallowed";
  EXPECT_EQ(GameController::Instance->CurrentLevel(), 3);
}

TEST_F(AutoplaySessionTest, TheSameSessionGivesTheSameReportWallTimesAside) {
  const SessionSettings settings{false, 7, {0, 1}, 1, Frame};
  auto played = [&] {
    // Clears stored preferences so that the second run cannot pick up anything the first one
    // saved.
    engine::Prefs::DeleteAll();
    AutoplayGame game(app, settings);
    EXPECT_TRUE(game.loaded());
    // ASSERT cannot be used in a lambda that returns a string, so the failure is recorded above
    // and the lambda leaves by hand. Two empty results would compare equal, but the search for
    // "attempts" below fails on them.
    if (!game.loaded()) return std::string();
    Play(game);
    nlohmann::ordered_json j = game.session().report().ToJson();
    for (const char* key : {"wall_seconds", "simulation_wall_seconds"}) {
      for (auto& a : j["attempts"]) a.erase(key);
      j["totals"].erase(key);
    }
    // The JSON type keeps keys in the order they were added, so comparing the text also compares
    // that order.
    return j.dump();
  };
  const std::string first = played();
  EXPECT_NE(first.find("\"attempts\""), std::string::npos);
  EXPECT_EQ(first, played());
}

// Played as `pluxo --autoplay` plays it, on the real clock: the simulation is a part of each frame.
TEST_F(AutoplaySessionTest, EachAttemptsSimulationTimeIsAPartOfItsWallTime) {
  const AutoplayRun run = RunAutoplayGame(app, {false, 1, {0, 0}, 1, Frame});
  ASSERT_TRUE(run.error.empty()) << run.error;
  ASSERT_EQ(run.report.attempts().size(), 1u);
  const AttemptRecord& a = run.report.attempts()[0];
  EXPECT_GT(a.simulationWallSeconds, 0);
  EXPECT_LE(a.simulationWallSeconds, a.wallSeconds);
  const nlohmann::ordered_json j = run.report.ToJson();
  EXPECT_EQ(j["attempts"][0]["simulation_wall_seconds"], a.simulationWallSeconds);
  // With a single attempt the total must equal that attempt's value exactly, as no sum can round
  // it.
  EXPECT_EQ(j["totals"]["simulation_wall_seconds"], a.simulationWallSeconds);
}

TEST_F(AutoplaySessionTest, ALevelThatNeverEndsIsUnfinishedAndTheSessionGoesOn) {
  // The last setting caps an attempt at 25 game seconds, which is where the stalled level is cut
  // off.
  AutoplayGame game(app, {false, 1, {0, 1}, 2, Frame, 25});
  ASSERT_TRUE(game.loaded());
  // The player group stands still on level 0: its finish is never reached.
  Play(game, [&](bool before) {
    // Set before every frame rather than once, so the second attempt at level 0 stands still as
    // well. Level 1 keeps its own speed and can be won.
    if (before && GameController::Instance->CurrentLevel() == 0) TheLevel()->Speed = 0;
  });
  const auto& attempts = game.session().report().attempts();
  ASSERT_EQ(attempts.size(), 3u);
  EXPECT_EQ(attempts[0].result, AttemptResult::Unfinished);
  EXPECT_NEAR(attempts[0].gameSeconds, 25, 0.1);
  EXPECT_EQ(attempts[1].result, AttemptResult::Unfinished) << "tried again, as after a death";
  EXPECT_EQ(attempts[2].level, 1);
  EXPECT_EQ(attempts[2].result, AttemptResult::Won);
  EXPECT_EQ(game.session().report().Totals().unfinished, 2);
}

// Continue videos that are always there; the test pays them out.
class ReadyVideos : public IVideoAds {
 public:
  std::vector<RewardType> shown;
  void InitAds() override {}
  void GameEnded(bool) override {}
  void LevelStarted() override {}
  bool ShouldOfferRewardedVideo(RewardType) override { return true; }
  // Only notes the request. No reward follows by itself, so the test decides when the video counts
  // as watched.
  void ShowRewarded(RewardType type) override { shown.push_back(type); }
};

TEST_F(AutoplaySessionTest, AContinueTakenOnTheLostScreenGoesOnAsTheNextAttempt) {
  AutoplayGame game(app, {true, 1, {2, 2}, 2, Frame});
  ASSERT_TRUE(game.loaded());
  auto& videos = game.scene().CreateObject("Videos").AddComponent<ReadyVideos>();
  int offers = 0;
  game.session().SetScreenChoice([&](ScreenOffer offer) {
    EXPECT_EQ(offer, ScreenOffer::ContinueVideo);
    // Accepts the first offer and declines the next, which gives one continued attempt and then a
    // "No Thanks".
    return ++offers == 1;  // the first continue only
  });
  Play(game, [&](bool before) {
    if (before) GameController::Instance->Ads = &videos;  // in place of the one the game finds at its start
    // The size of `shown` doubles as a marker: 1 means requested and not yet paid. The entry
    // pushed here makes it 2, so later frames in the Dead state do not pay again.
    if (!before && videos.shown.size() == 1 && GameController::Instance->GameState() == State::Dead) {
      videos.shown.push_back(RewardType::Continue);  // paid once
      GameController::OnRewardedFinished();
    }
  });
  EXPECT_FALSE(game.session().failed()) << game.session().failure();
  const auto& attempts = game.session().report().attempts();
  ASSERT_EQ(attempts.size(), 2u);
  EXPECT_EQ(attempts[0].screensPassed, std::vector<std::string>{"lost: <sprite=1 color=FFFFFF> CONTINUE"});
  EXPECT_EQ(attempts[1].attempt, 2) << "the continued level";
  EXPECT_EQ(attempts[1].result, AttemptResult::Died);
  EXPECT_EQ(attempts[1].screensPassed, std::vector<std::string>{"lost: No Thanks"})
      << "the second offer is turned down once the restart shows";
}

// A fresh player's first three levels lead to the first bonus level, where the gems are.
TEST_F(AutoplaySessionTest, FollowingTheGamePlaysTheLevelsItPicksBonusLevelsIncluded) {
  SessionSettings settings{false, 1, {7, 9}, 3, Frame};
  // Following the game replaces the range of 7 to 9 given above: the levels won start at 0 and go
  // where the game leads, four in all.
  settings.followGameLevels = 4;
  std::vector<int> gemsBuilt;  // gems of each level as it starts
  AutoplayGame game(app, settings);
  ASSERT_TRUE(game.loaded());
  State last = State::WaitingToStart;
  Play(game, [&](bool before) {
    if (before) return;
    const State state = GameController::Instance->GameState();
    if (state == State::Playing && last != State::Playing) gemsBuilt.push_back(TheLevel()->TotalGemCount);
    last = state;
  });
  EXPECT_FALSE(game.session().failed()) << game.session().failure();
  std::vector<int> levels;  // the levels won, in order
  // Lost attempts are left out, since a retry would list its level twice and hide the order in
  // which the game picked them.
  for (const AttemptRecord& a : game.session().report().attempts())
    if (a.result == AttemptResult::Won) levels.push_back(a.level);
  const int bonus = GameController::Instance->CalculateNextLevelOnLevelWon(2);
  ASSERT_LT(bonus, 0) << "a bonus level follows level 2";
  EXPECT_EQ(levels, (std::vector<int>{0, 1, 2, bonus}));
  const AttemptRecord& onBonus = game.session().report().attempts().back();
  EXPECT_EQ(onBonus.level, bonus);
  ASSERT_FALSE(gemsBuilt.empty());
  EXPECT_GT(gemsBuilt.back(), 0) << "the bonus level holds gems";
  EXPECT_GT(onBonus.gemsCollected, 0) << "the player swallowed some of them";
  EXPECT_EQ(GameController::Instance->CurrentLevel(), GameController::Instance->CalculateNextLevelOnLevelWon(bonus))
      << "the game went on after the last win";
}

TEST_F(AutoplaySessionTest, ASceneWithoutTheGameFailsSayingWhat) {
  const SessionSettings settings{false, 1, {0, 0}, 1, Frame};
  engine::Scene scene;
  engine::ScriptedInputSource input;
  AutoplaySession lonely(scene, input, settings);
  // False means only that the session is over, which is also how a good one ends, so a caller has
  // to ask failed() to tell them apart.
  EXPECT_FALSE(lonely.AfterFrame(0));
  EXPECT_TRUE(lonely.failed());
  EXPECT_EQ(lonely.failure(), "the scene has no game controller");
}
