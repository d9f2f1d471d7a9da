#include "game/level/level.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/animate/animate_behaviour.hpp"
#include "game/level/marketing_levels.hpp"
#include "level_runner_fixture.hpp"

namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using level_test::LevelRunnerTest;
using pluxo::LevelPiece;
using pluxo::State;
using testing_support::LogCapture;

// A piece's position is its centre, which is why half of each length shows up in the expected
// values. The staged group shifts the whole track, finish included, by a gap of 0.6.
TEST_F(LevelRunnerTest, PiecesAreLaidEndToEndAfterTheLevelNumberWithTheFinishBeyondTheLast) {
  struct Case {
    int stagedGroup;
    float gap;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0.6f}}) {
    SCOPED_TRACE(c.stagedGroup);
    Build(c.stagedGroup);
    level->ResetLevelToReplay(Meta(3, {Piece(2, 3, 1), Piece(1, 2, 0), Piece(3, 4, 5)}));
    ASSERT_EQ(level->Pieces.size(), 4u);
    // Without a gap the three pieces span [1.5, 3.5], [3.5, 4.5] and [4.5, 7.5], so their centres
    // are at 2.5, 4 and 6 and the finish is at 8.
    const float start = c.gap + 1.5f;
    EXPECT_FLOAT_EQ(PieceZ(0), start + 1);
    EXPECT_FLOAT_EQ(PieceZ(1), start + 2.5f);
    EXPECT_FLOAT_EQ(PieceZ(2), start + 4.5f);
    EXPECT_FLOAT_EQ(PieceZ(3), c.gap + 0.75f) << "the level-number piece comes first and is listed last";
    EXPECT_FLOAT_EQ(level->Pieces[3]->Length, 1.5f);
    EXPECT_FLOAT_EQ(level->finishZ(), start + 6 + 0.5f);
    EXPECT_EQ(finish->transform().position(), (Vector3{0.3f, 0.01f, start + 6.5f})) << "x and y are kept";
    EXPECT_EQ(level->TotalGemCount, 6);
    // The three track pieces hold 3 + 2 + 4 = 9 bits. The digits' bits count too, and their number
    // is read from the piece because it depends on the digit templates.
    EXPECT_EQ(level->TotalBitCount, 9 + static_cast<int>(level->Pieces[3]->Blueprints.size()));
    // Build makes a new game and level for each case, so the old pair has to go first.
    scene.Destroy(game->gameObject());
    scene.Destroy(level->gameObject());
    Frames(1);
  }
}

// Three track pieces and the number piece make four. The next index to fill already equals the
// number of track pieces, so nothing is left for the enabler.
TEST_F(LevelRunnerTest, AThreePieceLevelIsFilledAtOnceAndTheEnablerHasNothingToDo) {
  Build();
  level->ResetLevelToReplay(Meta(0, Pieces(3)));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(BitsIn(i), static_cast<int>(level->Pieces[static_cast<size_t>(i)]->Blueprints.size()));
  game->OnTouchDown();
  EXPECT_EQ(level->nextGeneratedIndex(), 3);
  // Three seconds would give a once-a-second enabler several chances to move the index.
  Seconds(3);
  EXPECT_EQ(level->nextGeneratedIndex(), 3) << "no enabler runs";
}

// With eight pieces only the first five are filled while the track is laid, which leaves indices 5
// to 7 to the enabler.
TEST_F(LevelRunnerTest, LaterPiecesAreFilledOneASecondJustBeforeTheCharacterReachesThem) {
  Build();
  level->ResetLevelToReplay(Meta(0, Pieces(8)));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(BitsIn(i), 2) << i;
  for (int i = 5; i < 8; ++i) EXPECT_EQ(BitsIn(i), 0) << i;
  game->OnTouchDown();
  // Piece 5 spans [11.5, 13.5] and has its centre at 12.5, so its turn comes at 9.5.
  EXPECT_FLOAT_EQ(level->nextGenerateZ(), PieceZ(5) - 3);
  // The enabler looks once a second: each piece is filled within a second's travel (0.6) of
  // coming GenerateBallOffset (3) before the character, and never two in one look.
  std::vector<float> filledAt(8, -1);
  // The frame limit ends the loop if piece 7 is never filled. Its entry then stays at -1 and the
  // lower bound checked below fails.
  for (int frame = 0; frame < 60 * 30 && filledAt[7] < 0; ++frame) {
    Frames(1);
    int newlyFilled = 0;
    for (int i = 5; i < 8; ++i)
      if (filledAt[static_cast<size_t>(i)] < 0 && BitsIn(i) > 0) {
        filledAt[static_cast<size_t>(i)] = level->BallZ;
        ++newlyFilled;
      }
    ASSERT_LE(newlyFilled, 1);
  }
  for (int i = 5; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(filledAt[static_cast<size_t>(i)], PieceZ(i) - 3);
    // The upper bound is one second's travel, 0.6, plus 0.02 of slack, because the look that finds
    // a piece due can come almost a second after the piece's threshold was passed.
    EXPECT_LT(filledAt[static_cast<size_t>(i)], PieceZ(i) - 3 + 0.62f);
  }
  EXPECT_EQ(BitsIn(8), static_cast<int>(level->Pieces[8]->Blueprints.size())) << "the level number was filled at once";
}

// The cases sit on both sides of the steps at levels 5 and 15, and a negative level gets the
// lowest speed. No track is needed, since SetSpeed works from the game's current level.
TEST_F(LevelRunnerTest, TheSpeedDependsOnTheLevel) {
  Build();
  struct Case {
    int level;
    float speed;
  };
  for (const Case& c : {Case{0, 0.6f}, Case{4, 0.6f}, Case{5, 0.62f}, Case{14, 0.62f}, Case{15, 0.64f}, Case{40, 0.64f},
                        Case{-2, 0.6f}}) {
    SCOPED_TRACE(c.level);
    game->SetCurrentLevel(c.level);
    level->SetSpeed();
    EXPECT_FLOAT_EQ(level->Speed, c.speed);
  }
}

TEST_F(LevelRunnerTest, TheMoverCarriesTheGroupForwardAtTheLevelsSpeed) {
  Build();
  level->ResetLevelToReplay(Meta(0, Pieces(4)));
  game->OnTouchDown();
  const float before = level->BallZ;
  Seconds(1);
  // The tolerance is just over the 0.01 covered in a sixtieth of a second at this speed.
  EXPECT_NEAR(level->BallZ - before, 0.6f, 0.011f);
  EXPECT_FLOAT_EQ(CharacterPosition().z, level->BallZ);
  // Camera and hole keep their starting distance from the character, 1.5 behind and 0.6 ahead, so
  // the three advance by equal amounts.
  EXPECT_NEAR(CameraPosition().z - CameraStart.z, level->BallZ - CharacterStart.z, 1e-4f);
  EXPECT_NEAR(HolePosition().z - HoleStart.z, level->BallZ - CharacterStart.z, 1e-4f);
  // Progress is measured from the character's start and not from z = 0. Here the finish is at 1.5
  // + 8 + 0.5 = 10, so about 0.6 of 9.5 is done, roughly 6 %.
  EXPECT_NEAR(level->LevelProgress(), (level->BallZ - 0.5f) / (level->finishZ() - 0.5f), 1e-6f);
}

// The character stays beyond the finish line on every later frame, so a win that was not limited
// to one would pop the confetti again and again.
TEST_F(LevelRunnerTest, CrossingTheFinishWinsOnceWhileTheGroupMovesOn) {
  Build();
  // The single piece ends at 2, which puts the finish at 2.5.
  level->ResetLevelToReplay(Meta(0, Pieces(1, 0.5f)));
  game->OnTouchDown();
  RunTo(level->finishZ());
  EXPECT_EQ(game->GameState(), State::Won);
  EXPECT_TRUE(confetti0->gameObject().activeSelf());
  EXPECT_FALSE(confetti1->gameObject().activeSelf());
  // The second confetti follows the first with a delay of no more than 0.55 seconds.
  Seconds(0.55);
  EXPECT_TRUE(confetti1->gameObject().activeSelf());
  const float z = level->BallZ;
  // Together with the 0.55 above this makes 4.15 seconds since the win, just past the time at
  // which the first confetti is hidden.
  Seconds(3.6);
  EXPECT_GT(level->BallZ, z + 1) << "the mover keeps going";
  EXPECT_FALSE(confetti0->gameObject().activeSelf()) << "popped once, so hidden again after 4 s";
  // The character is well past the finish by now, so the exact 1 shows that progress is capped.
  EXPECT_EQ(level->LevelProgress(), 1);
}

// Levels count from 0 and are shown from 1. In the staged group the number shown is the place
// within the stage, so level 5 reads 3 and level 9 reads 1. Digits stand 0.13 apart and are
// centred as a group: two at -0.065 and 0.065, three at -0.13, 0 and 0.13.
TEST_F(LevelRunnerTest, TheLevelNumberShowsTheLevelOrItsPlaceInTheStage) {
  struct Case {
    int stagedGroup;
    int level;
    std::string shown;
    std::vector<float> digitX;
  };
  const Case cases[] = {
      {0, 0, "1", {0}}, {0, 9, "10", {-0.065f, 0.065f}},     {1, 9, "1", {0}},
      {1, 5, "3", {0}}, {0, 122, "123", {-0.13f, 0, 0.13f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Build(c.stagedGroup);
    level->ResetLevelToReplay(Meta(c.level, Pieces(1)));
    LevelPiece& number = *level->Pieces.back();
    EXPECT_EQ(number.gameObject().name, "LevelNo #" + c.shown);
    // The children are the digits alone, since each bit names its digit as parent and hangs below
    // that.
    ASSERT_EQ(number.transform().childCount(), static_cast<int>(c.shown.size()));
    size_t expectedBlueprints = 0;
    for (size_t i = 0; i < c.shown.size(); ++i) {
      engine::Transform* digit = number.transform().GetChild(static_cast<int>(i));
      EXPECT_EQ(digit->gameObject().name, std::to_string(i) + " - Digit#" + c.shown[i]);
      EXPECT_NEAR(digit->localPosition().x, c.digitX[i], 1e-6f);
      EXPECT_FLOAT_EQ(digit->localPosition().y, 0.03f);
      const auto& source = level->digitBlueprints(c.shown[i] - '0');
      ASSERT_FALSE(source.empty()) << "digit templates come from LevelNoPieces";
      // The digits' blueprints are appended in reading order, so the running total is also the
      // index of this digit's first copy.
      const pluxo::LevelPieceBlueprint& copy = number.Blueprints[expectedBlueprints];
      EXPECT_EQ(copy.ParentName, digit->gameObject().name);
      EXPECT_NEAR(Vector3::Distance(copy.Pos, source[0].Pos + Vector3{c.digitX[i], 0.03f, 0}), 0, 1e-6f);
      expectedBlueprints += source.size();
    }
    EXPECT_EQ(number.Blueprints.size(), expectedBlueprints);
    scene.Destroy(game->gameObject());
    scene.Destroy(level->gameObject());
    Frames(1);
  }
}

// Level -1 stands for a bonus level here. Its intro is as long as a number piece and takes the
// same last place in the list, index 2 after two track pieces.
TEST_F(LevelRunnerTest, ABonusLevelOpensWithTheBonusIntroPiece) {
  Build();
  level->ResetLevelToReplay(Meta(-1, Pieces(2)));
  LevelPiece& intro = *level->Pieces.back();
  EXPECT_EQ(intro.gameObject().name, "BonusIntroPiece");
  EXPECT_FLOAT_EQ(intro.Length, 1.5f);
  EXPECT_GT(BitsIn(2), 0) << "filled with its gems";
}

TEST_F(LevelRunnerTest, FindPieceOnZMatchesStrictlyInsideAPiece) {
  Build();
  level->ResetLevelToReplay(Meta(0, Pieces(2)));  // number [0, 1.5], pieces [1.5, 3.5] and [3.5, 5.5]
  struct Case {
    float z;
    int index;
  };
  for (const Case& c : {Case{0.5f, 2}, Case{1.5f, -1}, Case{2, 0}, Case{3.5f, -1}, Case{3.6f, 1}, Case{5.5f, -1},
                        Case{9, -1}, Case{-1, -1}}) {
    SCOPED_TRACE(c.z);
    // Starts from a value that is never expected, so that a miss has to write -1 itself.
    int index = 99;
    LevelPiece* found = level->FindPieceOnZ(c.z, index);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(found, c.index < 0 ? nullptr : level->Pieces[static_cast<size_t>(c.index)].get());
  }
}

// The halfway point is taken right after death, before the camera has begun to move. It stays
// valid because the character no longer moves either.
TEST_F(LevelRunnerTest, DeathStopsTheRunAndSwingsTheCameraHalfwayToTheCharacter) {
  Build();
  level->ResetLevelToReplay(Meta(0, Pieces(4)));
  game->OnTouchDown();
  RunTo(2);
  game->Died({});
  ASSERT_EQ(game->GameState(), State::Dead);
  EXPECT_FALSE(touch->enabled());
  const Vector3 target = (CameraPosition() + CharacterPosition()) * 0.5f;
  const float z = level->BallZ;
  Seconds(3);
  EXPECT_FLOAT_EQ(level->BallZ, z) << "nothing runs";
  EXPECT_NEAR(Vector3::Distance(CameraPosition(), target), 0, 1e-3f);
}

// The character died with another track piece ahead, so it is put 1.5 before that piece's start,
// on ground that has just been cleared. Compare the continue near the end, where there is no next
// piece.
TEST_F(LevelRunnerTest, AContinueInTheFirstPieceClearsItAndStepsBackBeforeTheSecond) {
  Build();
  level->ResetLevelToReplay(Meta(0, Pieces(8)));
  game->OnTouchDown();
  RunTo(3);  // inside the first piece, [1.5, 3.5]
  ASSERT_EQ(BitsIn(0), 2);
  SceneObject* loose = pool->Spawn("Cube", {0, 0, 3}, engine::Quaternion::identity(), &killedRoot->transform());
  ASSERT_NE(loose, nullptr);
  level->MainCam->transform().SetRotation(Quaternion::Euler({35, 10, 4}));  // a shake's yaw and roll
  // The pose is noted before Died, because the second that follows lets the camera swing away from
  // it.
  const Vector3 deathCamera = CameraPosition();
  const float deathZ = level->BallZ;
  game->Died({});
  Seconds(1);

  level->ResetOnRewardedWatched();
  EXPECT_EQ(BitsIn(0), 0) << "the piece under the character is cleared";
  EXPECT_EQ(BitsIn(1), 2) << "the pieces ahead keep theirs";
  EXPECT_EQ(killedRoot->transform().childCount(), 0) << "loose bits go back to the pool";
  // The second piece starts at 3.5, so the group goes back from about 3 to 2.
  EXPECT_FLOAT_EQ(level->BallZ, 3.5f - 1.5f);
  EXPECT_FLOAT_EQ(CharacterPosition().z, level->BallZ);
  // The hole returns to its starting x and y and its starting lead of 0.6 over the character.
  EXPECT_NEAR(
      Vector3::Distance(HolePosition(), {HoleStart.x, HoleStart.y, level->BallZ + HoleStart.z - CharacterStart.z}), 0,
      1e-5f);
  EXPECT_NEAR(Vector3::Distance(CameraPosition(), deathCamera + Vector3{0, 0, level->BallZ - deathZ}), 0, 1e-4f)
      << "the camera is back at its pose at death, moved with the group";
  EXPECT_NEAR(Quaternion::Angle(level->MainCam->transform().rotation(), Quaternion::Euler({35, 0, 0})), 0, 0.01f)
      << "only the pitch is kept";

  // The next touch resumes; the piece that was next in line is skipped and stays empty.
  game->OnTouchDown();  // still Dead until the game controller pays the continue
  game->SetGameState(State::Playing);
  level->StartLevel(true);
  // Piece 6 has its centre at 14.5 and is due at 11.5. The run stops at 11.6 and the further 1.1
  // seconds cover the enabler's next look. Piece 5 was due at 9.5, so it is empty because it was
  // skipped and not because it is too early.
  RunTo(PieceZ(6) - 2.9f);
  Seconds(1.1);
  EXPECT_EQ(BitsIn(5), 0);
  EXPECT_EQ(BitsIn(6), 2);
}

// With no ground under it, a filled bit hangs asleep where it was authored until the character
// runs into it; then it breaks loose and falls.
TEST_F(LevelRunnerTest, AFilledBitRestsAsleepUntilTheCharacterHitsIt) {
  Build();
  pluxo::LevelPieceBlueprint inTheLane;
  inTheLane.Kind = "Cube";
  // The bit gets the character's own x and height, and z = 0 places it at the piece's centre, 2.5.
  // The fixture's ordinary bits lie between x = -0.4 and 0.4 and would be missed.
  inTheLane.Pos = {CharacterStart.x, CharacterStart.y, 0};
  inTheLane.Scale = {0.06f, 0.06f, 0.06f};
  WriteAsset(
      "LevelPieces/Easy/Lane",
      {{"name", "Lane"},
       {"components", {{{"type", "LevelPiece"}, {"Length", 2}, {"Blueprints", nlohmann::json::array({inTheLane})}}}}});
  level->ResetLevelToReplay(Meta(0, {{"Lane", 0}}));
  Frames(1);
  ASSERT_EQ(BitsIn(0), 1);
  // The bit is looked up before the hit, because afterwards it is no longer a child of the piece.
  SceneObject& bit = level->Pieces[0]->transform().GetChild(0)->gameObject();
  auto& body = *bit.GetComponent<engine::Rigidbody>();
  const Vector3 authored = bit.transform().position();
  game->OnTouchDown();
  RunTo(PieceZ(0) - 0.3f);
  EXPECT_TRUE(body.IsSleeping());
  EXPECT_EQ(bit.transform().position(), authored);

  RunTo(PieceZ(0));
  ASSERT_EQ(game->GameState(), State::Dead);
  EXPECT_EQ(bit.transform().parent(), &killedRoot->transform());
  EXPECT_FALSE(body.IsSleeping());
  Seconds(1);
  EXPECT_LT(bit.transform().position().y, authored.y - 0.1f);
}

// No track piece follows the last one, so there is no step back. Counting 1.5 back from its end at
// 5.5 would give 4, far outside the tolerance below.
TEST_F(LevelRunnerTest, AContinueNearTheEndKeepsTheCharacterWhereItIs) {
  Build();
  level->ResetLevelToReplay(Meta(0, Pieces(2)));
  game->OnTouchDown();
  RunTo(4.5f);  // inside the last track piece
  game->Died({});
  level->ResetOnRewardedWatched();
  EXPECT_EQ(BitsIn(1), 0) << "that piece alone is cleared";
  EXPECT_EQ(BitsIn(0), 2);
  EXPECT_NEAR(level->BallZ, 4.5f, 0.02f);
}

// Between the end of the last piece and the finish line the character is on no piece: the paid
// continue keeps the group where it is, and the hole takes touches again so that play goes on.
TEST_F(LevelRunnerTest, AContinuePaidOutsideEveryPieceResumesTheHoleAndPlayGoesOnToTheFinish) {
  Build();
  level->ResetLevelToReplay(Meta(0, Pieces(2)));
  game->OnTouchDown();
  RunTo(5.7f);  // past the last piece, [3.5, 5.5]; the finish line is at 6
  int index = 0;
  ASSERT_EQ(level->FindPieceOnZ(level->BallZ, index), nullptr);
  SceneObject* loose = pool->Spawn("Cube", {0, 0, 5.7f}, engine::Quaternion::identity(), &killedRoot->transform());
  ASSERT_NE(loose, nullptr);
  const Vector3 deathCamera = CameraPosition();
  const float deathZ = level->BallZ;
  game->Died({});
  ASSERT_EQ(game->GameState(), State::Dead);
  ASSERT_FALSE(touch->enabled());
  Seconds(1);

  // This goes through the game controller, unlike the tests that call ResetOnRewardedWatched
  // directly, so the return to Playing is covered as well.
  game->rewardType = pluxo::RewardType::Continue;
  pluxo::GameController::OnRewardedFinished();
  Frames(1);
  EXPECT_EQ(game->GameState(), State::Playing);
  EXPECT_TRUE(touch->enabled()) << "the hole is resumed";
  EXPECT_FLOAT_EQ(level->BallZ, deathZ);
  EXPECT_EQ(BitsIn(0), 2) << "no piece is cleared";
  EXPECT_EQ(killedRoot->transform().childCount(), 0) << "loose bits go back to the pool";
  EXPECT_NEAR(Vector3::Distance(HolePosition(), {HoleStart.x, HoleStart.y, deathZ + HoleStart.z - CharacterStart.z}), 0,
              1e-5f);
  EXPECT_NEAR(Vector3::Distance(CameraPosition(), deathCamera), 0, 1e-4f) << "the camera is back at its pose at death";

  game->OnTouchDown();  // what the resumed hole passes on from the next touch
  // The remaining 0.3 takes half a second at 0.6.
  Seconds(1);
  EXPECT_EQ(game->GameState(), State::Won);
}

TEST_F(LevelRunnerTest, ARebuildPutsEverythingBackAndCountsAfresh) {
  Build();
  level->ResetLevelToReplay(Meta(2, Pieces(3)));
  game->OnTouchDown();
  RunTo(2.5f);
  hole->SwallowedCount = 12;
  fever->FeverStartCount = 2;
  pool->Spawn("Cube", {0, 0, 2}, engine::Quaternion::identity(), &killedRoot->transform());
  game->Died({});
  std::vector<LevelPiece*> old;
  // The rebuild replaces the list, so the old pieces are remembered here to be checked afterwards.
  for (auto& p : level->Pieces) old.push_back(p.get());
  // Counted while the loose cube is still out of the pool, so its return is the one extra cube
  // expected after the rebuild.
  const int restingBefore = pool->RestingCount("Cube");

  game->RestartGameplay();  // the same level again
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  EXPECT_EQ(level->levelMeta().Level, 2);
  for (LevelPiece* piece : old) EXPECT_TRUE(piece->IsDestroyed());
  EXPECT_EQ(level->Pieces.size(), 4u);
  EXPECT_EQ(pool->RestingCount("Cube"), restingBefore + 1)
      << "every bit of the old track and the loose one came back, and the new track took as many";
  EXPECT_EQ(killedRoot->transform().childCount(), 0);
  EXPECT_FLOAT_EQ(level->BallZ, CharacterStart.z);
  EXPECT_EQ(CharacterPosition(), CharacterStart);
  EXPECT_EQ(CameraPosition(), CameraStart);
  EXPECT_EQ(HolePosition(), HoleStart);
  EXPECT_EQ(hole->SwallowedCount, 0);
  EXPECT_EQ(fever->FeverStartCount, 0);
  EXPECT_TRUE(touch->enabled());
}

// Each piece colour is listed under its plain name and its instance name, in a fixed order. The
// first entry serves as the fallback for a blueprint that names no material, as the fixture's
// cubes do.
TEST_F(LevelRunnerTest, BitsWithoutAMaterialNameWearTheFirstPieceColour) {
  Build();
  const auto& colors = level->pieceColors();
  ASSERT_EQ(colors.size(), 4u);
  EXPECT_EQ(colors.entries()[0].first, "PieceColor0");
  EXPECT_EQ(colors.entries()[1].first, "PieceColor0 (Instance)");
  EXPECT_EQ(colors.entries()[2].first, "PieceColor1");
  EXPECT_EQ(colors.entries()[3].first, "PieceColor1 (Instance)");
  level->ResetLevelToReplay(Meta(0, Pieces(1)));
  auto bits = pluxo::GameObjectExtensions::FindObjectsWithTag(level->Pieces[0]->transform(), "PluxoObject");
  ASSERT_FALSE(bits.empty());
  for (auto* bit : bits) EXPECT_EQ(bit->GetComponent<engine::MeshRenderer>()->sharedMaterial(), color0);
}

// Covers three ways to fail: no such asset, an asset without a LevelPiece component, and a
// difficulty of 9. Only the two good pieces and the number piece remain, and the failed ones leave
// no gap.
TEST_F(LevelRunnerTest, APieceThatYieldsNothingIsSkippedAndLogged) {
  Build();
  WriteAsset("LevelPieces/Easy/NoPiece", {{"name", "NoPiece"}});
  LogCapture log;
  level->ResetLevelToReplay(Meta(0, {Piece(2), {"Missing", 0}, {"NoPiece", 0}, {"Anything", 9}, Piece(1)}));
  EXPECT_TRUE(log.Contains("LevelPieces/Easy/Missing"));
  EXPECT_TRUE(log.Contains("LevelPieces/Easy/NoPiece"));
  EXPECT_TRUE(log.Contains("\"Anything\" has difficulty 9"));
  ASSERT_EQ(level->Pieces.size(), 3u);
  EXPECT_FLOAT_EQ(PieceZ(1), 1.5f + 2 + 0.5f) << "the rest close up";
  EXPECT_FLOAT_EQ(level->finishZ(), 1.5f + 3 + 0.5f);
}

// The block from outside outranks the hole's own Resume, and lifting it brings touch back without
// a second Resume.
TEST_F(LevelRunnerTest, TouchCanBeBlockedFromOutside) {
  Build();
  level->SetTouchEnabled(false);
  hole->Resume();
  EXPECT_FALSE(touch->enabled());
  level->SetTouchEnabled(true);
  EXPECT_TRUE(touch->enabled());
  EXPECT_FLOAT_EQ(touch->MaxZ, 2.3f) << "set by the level runner at creation";
}

// Checks both sides of the limit, at 3.9 and 4.1 seconds.
TEST_F(LevelRunnerTest, TheDelayedRestartRunsAfterFourSecondsUnlessStopped) {
  Build();
  level->ResetLevelToReplay(Meta(0, Pieces(1, 0.5f)));
  game->OnTouchDown();
  RunTo(level->finishZ());
  ASSERT_EQ(game->GameState(), State::Won);
  level->StartRestartGameplayCoroutine();
  Seconds(3.9);
  EXPECT_EQ(game->GameState(), State::Won);
  Seconds(0.2);
  EXPECT_EQ(game->GameState(), State::WaitingToStart);

  // The restart has put the group back at the start of a rebuilt track, so the level can be run
  // again without laying it anew.
  game->OnTouchDown();
  RunTo(level->finishZ());
  level->StartRestartGameplayCoroutine();
  level->StopLevelCoroutines(true);
  Seconds(5);
  EXPECT_EQ(game->GameState(), State::Won);
}

// Triggering depends on the distance to the piece's centre and happens once, even though the
// character stays within that distance afterwards.
TEST_F(LevelRunnerTest, ATriggerPieceStartsItsAnimationsAsTheCharacterNears) {
  Build();
  WriteAsset("LevelPieces/Easy/Triggered",
             {{"name", "Triggered"},
              {"components", {{{"type", "LevelPiece"}, {"Length", 2}, {"IsTrigger", true}, {"TriggerDistance", 1}}}}});
  level->ResetLevelToReplay(Meta(0, {Piece(2), {"Triggered", 0}}));
  // The second piece's centre is at 4.5; it triggers from 3.5 on.
  LevelPiece& triggered = *level->Pieces[1];
  // Counts the calls to StartAnimation, so a repeated start would show as 2.
  struct Counter : pluxo::Animate::AnimateBehaviour {
    int starts = 0;
    void OnGenerate() override {}
    void StartAnimation() override { ++starts; }
  };
  auto& counter = triggered.gameObject().AddComponent<Counter>();
  counter.IsTrigger = true;
  game->OnTouchDown();
  RunTo(3.45f);
  EXPECT_EQ(counter.starts, 0);
  RunTo(3.55f);
  EXPECT_EQ(counter.starts, 1);
  RunTo(4.5f);
  EXPECT_EQ(counter.starts, 1);
}

// This layout has no number piece, so the track starts at 0 and the centres are at 1 and 2.5. The
// finish gets LengthOffset on top of the usual 0.5.
TEST_F(LevelRunnerTest, ThePresentationLayoutPlacesTemplatesWithoutBits) {
  Build();
  const auto a = Piece(2, 3);
  const auto b = Piece(1, 2);
  scene.BeginConstruction();
  auto& marketing = level->gameObject().AddComponent<pluxo::MarketingLevels>();
  // These are full asset paths, whereas a level's piece metadata holds a bare name and a
  // difficulty.
  marketing.Pieces = {"LevelPieces/Easy/" + a.Name, "LevelPieces/Easy/" + b.Name};
  marketing.LengthOffset = 0.25f;
  scene.EndConstruction();
  level->MarketingLevels = &marketing;
  level->RecreatePiecesMarketing();
  ASSERT_EQ(level->Pieces.size(), 2u);
  EXPECT_FLOAT_EQ(PieceZ(0), 1);
  EXPECT_FLOAT_EQ(PieceZ(1), 2.5f);
  EXPECT_EQ(BitsIn(0), 0);
  EXPECT_FLOAT_EQ(level->finishZ(), 3 + 0.5f + 0.25f);

  auto& inside = scene.CreateObject("Decoration", &level->Pieces[0]->transform());
  auto& looseChild = scene.CreateObject("Loose", &killedRoot->transform());
  // An ordinary reset has to clear the presentation too. An empty piece list is enough for that.
  level->ResetLevelToReplay(Meta(0, {}));
  EXPECT_TRUE(inside.IsDestroyed());
  EXPECT_TRUE(looseChild.IsDestroyed()) << "loose objects are destroyed, not pooled";
}

}  // namespace
