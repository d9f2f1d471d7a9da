/*
 * Plays the game loop through on the fixture's scene: start, swallowing, fever, death, continuing
 * after a video, winning and the bonus level. Each test calls BuildScene, whose argument becomes
 * the stored level, and then Tap, since the level stands still until a touch. From there it drops
 * bits or runs the ball to a z, steps frames so that physics and game logic can act, and reads the
 * result from the shared game, level, hole and fever.
 */
#include <gtest/gtest.h>

#include "game_loop_fixture.hpp"

namespace {

using engine::SceneObject;
using engine::Vector3;
using game_loop_test::GameLoopTest;
using pluxo::LevelPiece;
using pluxo::RewardType;
using pluxo::State;

TEST_F(GameLoopTest, StartATouchStartsTheBuiltLevel) {
  BuildScene();
  ASSERT_EQ(level->levelMeta().Level, 0);
  ASSERT_EQ(level->Pieces.size(), 3u) << "two pieces and the level number";
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  const float z = level->BallZ;
  Frames(30);
  EXPECT_FLOAT_EQ(level->BallZ, z) << "nothing moves before the touch";
  Tap();
  EXPECT_EQ(game->GameState(), State::Playing);
  Frames(30);
  EXPECT_GT(level->BallZ, z + 0.25f);
  EXPECT_TRUE(platform.b->Find("LevelStarted"));
}

TEST_F(GameLoopTest, SwallowABitFallsIntoTheHoleAndGoesBackToThePool) {
  BuildScene();
  Tap();
  SceneObject& cube = DropIntoHole("Cube");
  SceneObject& gem = DropIntoHole("Gem");
  Frames(60);
  for (SceneObject* bit : {&cube, &gem}) {
    EXPECT_FALSE(bit->activeSelf()) << bit->name;
    EXPECT_EQ(bit->transform().parent(), &pool->transform()) << bit->name;
  }
  EXPECT_EQ(hole->SwallowedCount, 2);
  EXPECT_EQ(wallet->CollectedGem(), 3) << "the gem paid once";
}

TEST_F(GameLoopTest, FeverGrowsTheHoleAndABitOnTheBallThenFreesTheBitWithoutKilling) {
  BuildScene(2);
  Tap();
  fever->SetFeverEnterCount(1);  // one small bit fills the gauge
  DropIntoHole("Cube");
  Frames(60);
  ASSERT_TRUE(fever->IsInFever);
  EXPECT_EQ(fever->FeverStartCount, 1);
  // The hole is built at scale 1.5, so 3 means fever has doubled it.
  EXPECT_NEAR(holeObject->transform().localScale().x, 3, 0.05f);

  SceneObject& bit = DropOntoBall();
  Frames(20);
  EXPECT_EQ(game->GameState(), State::Playing) << "the ball cannot die in fever";
  EXPECT_EQ(bit.transform().parent(), &killedRoot->transform()) << "the bit broke loose all the same";

  // FeverSeconds is 3 and fever began within the 60 frames above, so three more seconds outlast
  // it.
  Seconds(3);
  EXPECT_FALSE(fever->IsInFever);
  DropOntoBall();
  Frames(20);
  EXPECT_EQ(game->GameState(), State::Dead) << "after fever it does";
}

TEST_F(GameLoopTest, DieABitOnTheBallEndsTheRunInSlowMotion) {
  BuildScene();
  Tap();
  Frames(10);
  DropOntoBall();
  Frames(20);
  EXPECT_EQ(game->GameState(), State::Dead);
  EXPECT_FLOAT_EQ(scene.time.timeScale, 0.25f);
  const float z = level->BallZ;
  Frames(30);
  EXPECT_FLOAT_EQ(level->BallZ, z) << "the group stops";
  EXPECT_TRUE(platform.b->Find("LevelFailed"));
}

TEST_F(GameLoopTest, ContinueAfterAVideoClearsThePieceAndResumesOnTheNextTouch) {
  BuildScene();
  Tap();
  RunTo(1.0f);  // inside the first piece, [-0.5, 1.5]
  DropOntoBall();
  Frames(20);
  ASSERT_EQ(game->GameState(), State::Dead);
  Seconds(3);  // the slow motion is over
  // ShowRewarded does nothing in the fixture's ads, so PayReward itself reports the video as
  // watched.
  PayReward(RewardType::Continue);
  EXPECT_EQ(game->GameState(), State::Playing);
  const LevelPiece& second = *level->Pieces[1];
  // Position is the piece's centre: with Length 2 and a centre at z = 2.5, the near edge is 1.5
  // and the ball belongs at 0.
  EXPECT_NEAR(level->BallZ, second.transform().position().z - second.Length / 2 - 1.5f, 1e-4f)
      << "1.5 before the second piece";
  EXPECT_TRUE(pluxo::GameObjectExtensions::FindObjectsWithTag(level->Pieces[0]->transform(), "PluxoObject").empty());
  const float z = level->BallZ;
  Frames(30);
  EXPECT_FLOAT_EQ(level->BallZ, z) << "waiting for the touch";
  Tap();
  Frames(30);
  EXPECT_GT(level->BallZ, z + 0.2f);
  EXPECT_EQ(game->GameState(), State::Playing);
}

TEST_F(GameLoopTest, WinAndNextLevelThePassedFinishStoresAndBuildsTheNextLevel) {
  BuildScene();
  Tap();
  // RunTo gives up after 7200 frames without failing, so the state check below is what catches a
  // ball that never arrives.
  RunTo(level->finishZ() + 0.01f);
  EXPECT_EQ(game->GameState(), State::Won);
  // The fallback -99 matches no level here, so a key that was never stored fails the check.
  EXPECT_EQ(engine::Prefs::GetInt("LevelKey", -99), 1);
  level->StartRestartGameplayCoroutine();
  Seconds(4.1);
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  EXPECT_EQ(level->levelMeta().Level, 1);
  // The number shown counts from one: level 1 reads "#2".
  EXPECT_EQ(level->Pieces.back()->gameObject().name, "LevelNo #2");
  EXPECT_FLOAT_EQ(level->BallZ, CharacterStart.z);
  Tap();
  EXPECT_EQ(game->GameState(), State::Playing);
}

TEST_F(GameLoopTest, AfterLevelTwoTheBonusLevelHidesTheCharacter) {
  BuildScene(2);
  Tap();
  RunTo(level->finishZ() + 0.01f);
  ASSERT_EQ(game->GameState(), State::Won);
  ASSERT_EQ(game->CurrentLevel(), -1);
  game->RestartGameplay();
  EXPECT_EQ(level->levelMeta().Level, -1);
  EXPECT_EQ(level->Pieces.back()->gameObject().name, "BonusIntroPiece");
  EXPECT_FALSE(level->ProtectBall->gameObject().activeSelf());
  // Level -1 is Bonus1 twice at 2 gems each, plus what the intro piece holds.
  EXPECT_EQ(level->TotalGemCount, 2 + 2 + level->Pieces.back()->GemCount);
}

}  // namespace
