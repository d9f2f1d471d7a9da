/*
 * Checks that pointer input recorded on physics steps can be replayed to steer the hole in the
 * same way. Tests script the mouse through the input source, run frames and then compare the
 * recorder's entries and counters with the hole's position and the game state. Recording and
 * replay both advance only while the game is playing, and starting either one handles its first
 * step at once, before the next frame runs. While the recorder is at work it takes over steering
 * from the touch path, which returns when it stops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../black_hole/black_hole_fixture.hpp"
#include "game/devtools/recorder/pluxo_gameplay_recorder.hpp"

namespace {

using engine::Vector2;
using engine::Vector3;
using pluxo::PluxoEditorInput;
using pluxo::State;

// The hole of the black-hole tests with the recorder beside its steering. Each frame is one
// physics step unless a test says otherwise; the pointer comes from the script.
class GameplayRecorderTest : public black_hole_test::HoleTest {
 protected:
  // One frame of this length carries one physics step, so a count of frames passed to Steps is
  // also a count of entries.
  static constexpr float Step = 0.02f;

  // The base set-up has to run first because holeObject comes from it. The single frame gives the
  // new component a turn before a test uses it.
  void SetUp() override {
    HoleTest::SetUp();
    recorder = &holeObject->AddComponent<pluxo::PluxoGameplayRecorder>();
    Frames(1);
  }

  void Steps(int n) { Frames(n, Step); }
  // One step in which the primary button goes down at, drags to or lifts at `p`.
  void Press(Vector2 p) {
    input.MouseDown(0, p);
    Steps(1);
  }
  void Drag(Vector2 p) {
    input.MouseMove(p);
    Steps(1);
  }
  void Release(Vector2 p) {
    input.MouseUp(0, p);
    Steps(1);
  }

  // Where the hole is relative to the character; once the level runs, both travel forward.
  Vector3 Offset() const { return HolePosition() - Vector3{0, 0, level->BallZ}; }

  // The two flags are IsMouseDown, true only for the step of the press, and IsMouse, true as long
  // as the button is held. A drag is therefore one Down followed by Held entries.
  static PluxoEditorInput Held(Vector2 p) { return {{p.x, p.y, 0}, false, true}; }
  static PluxoEditorInput Down(Vector2 p) { return {{p.x, p.y, 0}, true, true}; }

  pluxo::PluxoGameplayRecorder* recorder = nullptr;
};

TEST_F(GameplayRecorderTest, OnlyPlaySteps) {
  struct Case {
    State state;
    size_t appended;
  };
  // Started while the game waits, so no entry is made at once; the recorder stays on through all
  // four states.
  recorder->StartRecord();
  for (const Case& c :
       {Case{State::WaitingToStart, 0}, Case{State::Dead, 0}, Case{State::Won, 0}, Case{State::Playing, 3}}) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // Emptied for each state so that the size counts that state's entries alone. RecordCount is
    // not reset by this and still reads 3 at the end.
    recorder->Touches.clear();
    game->SetGameState(c.state);
    for (float x : {100.0f, 200.0f, 300.0f}) Drag({x, 500});  // the pointer moves, no button
    EXPECT_EQ(recorder->Touches.size(), c.appended);
  }
  EXPECT_EQ(recorder->RecordCount, 3);
}

TEST_F(GameplayRecorderTest, TwoRecordingsWithoutClearingHoldBothInOrder) {
  game->SetGameState(State::Playing);
  recorder->StartRecord();  // its first step runs at once: the pointer where it is now
  Drag({10, 20});
  Drag({30, 40});
  recorder->StopRecord();
  Drag({50, 60});
  Drag({60, 70});  // not recorded
  // The pointer rests at 60, 70 by now, and the immediate first step records that spot. The
  // earlier 50, 60 is in no entry because it was passed while recording was off.
  recorder->StartRecord();
  Drag({70, 80});
  const std::vector<Vector3> recorded = [&] {
    std::vector<Vector3> p;
    for (const PluxoEditorInput& e : recorder->Touches) p.push_back(e.Mouse);
    return p;
  }();
  EXPECT_EQ(recorded, (std::vector<Vector3>{{0, 0, 0}, {10, 20, 0}, {30, 40, 0}, {60, 70, 0}, {70, 80, 0}}));
  // The count covers 60, 70 and 70, 80 only, although Touches holds five entries.
  EXPECT_EQ(recorder->RecordCount, 2) << "counted since the last StartRecord";
}

TEST_F(GameplayRecorderTest, WhileRecordingTheRecordedInputSteersOnceThroughThePointerPath) {
  recorder->StartRecord();
  Press(OffUi);
  EXPECT_EQ(game->GameState(), State::Playing) << "the recorded press is the touch-down";
  Drag(OffUi + Vector2{192, 0});  // a tenth of the screen height
  // 192 pixels of a 1920 pixel screen height are 0.1 units. Steering by both paths would give 0.2.
  EXPECT_NEAR(HolePosition().x, 0.1f, 1e-5f) << "moved once, not by the touch path as well";
  // StartRecord added nothing because the level was not running yet, which leaves one entry for
  // the press and one for the drag.
  ASSERT_EQ(recorder->Touches.size(), 2u);
  EXPECT_EQ(recorder->Touches[0], Down(OffUi));
  EXPECT_EQ(recorder->Touches[1], Held(OffUi + Vector2{192, 0}));
  recorder->StopRecord();
  EXPECT_TRUE(touch->TouchPathActive) << "touches steer again";
}

TEST_F(GameplayRecorderTest, ARecordingStartedDuringADragTakesItOverWithoutAJump) {
  Press(OffUi);
  Drag(OffUi + Vector2{192, 0});  // steered by the touch path
  ASSERT_NEAR(HolePosition().x, 0.1f, 1e-5f);
  recorder->StartRecord();
  Drag(OffUi + Vector2{384, 0});  // steered by the recorder
  // The second 192 pixels add another 0.1 to the first. A recorder that ignored the running drag
  // would lose or repeat part of the way.
  EXPECT_NEAR(HolePosition().x, 0.2f, 1e-5f);
}

TEST_F(GameplayRecorderTest, APressInAFrameWithoutAPhysicsStepIsRecordedAtTheNextStep) {
  game->SetGameState(State::Playing);
  recorder->StartRecord();
  // Frames of half a step: every other frame has a step. Run up to one that has.
  constexpr float HalfStep = Step / 2;
  // Stops right after a frame that had a step, which makes the next half-step frame one without a
  // step. The press is placed in exactly that frame.
  for (uint64_t before = scene.time.physicsStepCount; scene.time.physicsStepCount == before;) Frames(1, HalfStep);
  const size_t entries = recorder->Touches.size();
  input.MouseDown(0, OffUi);
  Frames(1, HalfStep);
  ASSERT_EQ(recorder->Touches.size(), entries) << "the press arrives in a frame without a step";
  Frames(1, HalfStep);
  ASSERT_EQ(recorder->Touches.size(), entries + 1);
  EXPECT_EQ(recorder->Touches.back(), Down(OffUi));
  // Four half frames hold two more steps, in which the button is still down but must not be
  // recorded as a new press.
  Frames(4, HalfStep);
  size_t presses = 0;
  for (const PluxoEditorInput& e : recorder->Touches) presses += e.IsMouseDown ? 1 : 0;
  EXPECT_EQ(presses, 1u) << "one press, recorded once";
}

TEST_F(GameplayRecorderTest, AReplayPausesWhileNotPlayingAndGoesOnFromTheSameEntry) {
  // The points are 100 pixels apart, so each entry after the first moves the hole by 100 / 1920,
  // about 0.052.
  recorder->Touches = {Down({500, 900}), Held({600, 900}), Held({700, 900}), Held({800, 900})};
  recorder->StartReplay();
  EXPECT_EQ(game->GameState(), State::Playing) << "the replay's touch-down starts the level";
  // StartReplay already passed entry 0, so this step passes entry 1 and leaves the index at 2, the
  // next entry due.
  Steps(1);  // entry 1
  EXPECT_EQ(recorder->ReplayIndex, 2);
  const float afterTwo = HolePosition().x;
  for (State paused : {State::Dead, State::Won, State::WaitingToStart}) {
    game->SetGameState(paused);
    Steps(3);
    EXPECT_EQ(recorder->ReplayIndex, 2);
    // Compared exactly: a paused replay may not move the hole at all.
    EXPECT_EQ(HolePosition().x, afterTwo);
  }
  game->SetGameState(State::Playing);
  Steps(1);
  EXPECT_EQ(recorder->ReplayIndex, 3);
  EXPECT_NEAR(HolePosition().x - afterTwo, 100.0f / 1920, 1e-6f) << "entry 2 follows entry 1";
}

TEST_F(GameplayRecorderTest, AnEmptyRecordingReportsATouchDownAndReplaysNothing) {
  recorder->StartReplay();
  EXPECT_EQ(game->GameState(), State::Playing);
  Steps(5);
  // The running level carries hole and character forward together, so the offset is compared, not
  // the position.
  EXPECT_NEAR(Vector3::Distance(Offset(), Vector3()), 0, 1e-6f);
  EXPECT_EQ(recorder->ReplayIndex, 0);
}

TEST_F(GameplayRecorderTest, AfterTheLastEntryItIsPassedAgainAndAStillHeldButtonKeepsTheHole) {
  recorder->Touches = {Down({500, 900}), Held({692, 900})};
  recorder->StartReplay();
  // Only the first of these six steps has a new entry; the other five pass the last one again. 692
  // - 500 = 192 pixels still give 0.1 in total, not 0.1 per step.
  Steps(6);
  EXPECT_NEAR(HolePosition().x, 0.1f, 1e-5f);
  EXPECT_EQ(touch->LastInput, (Vector3{692, 900, 0})) << "the last entry keeps being passed";
  // A last entry that moves: passed again, it moves no further from where it already is.
  recorder->Touches = {Down({500, 900}), Held({500, 1092})};
  // Measured against the character, since the drag now goes along z, the direction in which the
  // level travels too.
  const Vector3 before = Offset();
  recorder->StartReplay();
  Steps(4);
  EXPECT_NEAR(Offset().z - before.z, 0.1f, 1e-5f);
}

TEST_F(GameplayRecorderTest, AReplayIsNotFilteredByTheUiTestAndStoppingTurnsTheTestBackOn) {
  recorder->Touches = {Down(OnPrevent), Held(OnPrevent + Vector2{192, 0})};
  recorder->StartReplay();
  EXPECT_FALSE(touch->EditorInputActive);
  EXPECT_FALSE(touch->TouchPathActive) << "live touches do not steer a replay";
  Steps(1);
  EXPECT_NEAR(HolePosition().x, 0.1f, 1e-5f) << "over a \"UiPrevent\" element, and still it steers";
  recorder->StopReplay();
  EXPECT_TRUE(touch->EditorInputActive);
  EXPECT_TRUE(touch->TouchPathActive);
  const Vector3 stopped = Offset();
  Steps(3);
  EXPECT_NEAR(Vector3::Distance(Offset(), stopped), 0, 1e-6f) << "a stopped replay passes nothing";
}

TEST_F(GameplayRecorderTest, AReplayMovesTheHoleStepForStepAsTheRecordingDid) {
  // With forward travel switched off, positions of the two runs can be compared directly.
  level->Speed = 0;  // the hole moves by the pointer alone
  recorder->StartRecord();
  std::vector<Vector3> recorded;
  Press(OffUi);
  recorded.push_back(HolePosition());
  for (Vector2 p : {Vector2{600, 1000}, Vector2{650, 1100}, Vector2{1500, 1100}, Vector2{620, 1150}}) {
    Drag(p);
    recorded.push_back(HolePosition());
  }
  Release({620, 1150});
  recorded.push_back(HolePosition());
  recorder->StopRecord();
  ASSERT_EQ(recorder->Touches.size(), recorded.size());

  // Hole and game state go back to where the recording began, or the same input would lead to
  // other positions.
  holeObject->transform().SetPosition({});
  game->SetGameState(State::WaitingToStart);
  recorder->StartReplay();
  // StartReplay has already applied entry 0, so the position after the press is taken before any
  // further step. The loop then adds the remaining five: four drags and the release.
  std::vector<Vector3> replayed{HolePosition()};
  for (size_t i = 1; i < recorded.size(); ++i) {
    Steps(1);
    replayed.push_back(HolePosition());
  }
  EXPECT_EQ(replayed, recorded) << "equal to the last bit";
}

TEST_F(GameplayRecorderTest, TheFirstEntryKnowsItsStepAndLevel) {
  game->SetCurrentLevel(7);
  recorder->StartRecord();
  Steps(2);
  EXPECT_FALSE(recorder->FirstEntry);
  // The press is handled in the next physics step, hence the present count plus one.
  const uint64_t startStep = scene.time.physicsStepCount + 1;
  Press(OffUi);
  // Further entries must leave FirstEntry as the press set it.
  Steps(2);
  ASSERT_TRUE(recorder->FirstEntry);
  EXPECT_EQ(recorder->FirstEntry->physicsStep, startStep);
  EXPECT_EQ(recorder->FirstEntry->level, 7);
}

}  // namespace
