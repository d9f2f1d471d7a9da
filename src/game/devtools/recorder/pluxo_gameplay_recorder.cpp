/*
 * Runs two tasks on the physics step, one recording and one replaying, which both steer through
 * the controller's UpdateEditor. A recorded step goes from TakePointer to the controller and,
 * while a level is played, into Touches; a replay reads its own copy of the entries. Starting or
 * stopping a task ends in ChooseSteeringPath, which has to come after the handles change because
 * it asks them what is running.
 */
#include "game/devtools/recorder/pluxo_gameplay_recorder.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/task_runner.hpp"
#include "engine/scene/task_scheduler.hpp"
#include "game/black_hole/black_hole_touch_controller.hpp"
#include "game/game_flow/game_controller.hpp"

namespace pluxo {

namespace {

constexpr int PrimaryButton = 0;

bool Playing() {
  const GameController* game = GameController::Instance;
  return game && game->GameState() == State::Playing;
}

}  // namespace

void PluxoGameplayRecorder::Awake() {
  _controller = GetComponent<BlackHoleTouchController>();
  if (!_controller)
    engine::Log::Error("[PluxoGameplayRecorder] No BlackHoleTouchController on " + gameObject().name +
                       "; recordings cannot steer or be replayed");
}

void PluxoGameplayRecorder::Update() {
  // A press shows for a single frame, which may pass without a physics step, so it is kept for the
  // next one. The frame check skips a press that TakePointer already read in this frame.
  if (recording() && engine::Input::GetMouseButtonDown(PrimaryButton) && _lastRecordedFrame != scene().time.frameCount)
    _pressPending = true;
}

bool PluxoGameplayRecorder::recording() const { return scene().tasks().IsRunning(RecorderRoutine); }
bool PluxoGameplayRecorder::replaying() const { return scene().tasks().IsRunning(ReplayRoutine); }

void PluxoGameplayRecorder::ChooseSteeringPath() {
  if (_controller) _controller->TouchPathActive = !recording() && !replaying();
}

void PluxoGameplayRecorder::StartRecord() {
  if (_controller) {
    _controller->EditorInputActive = true;
    // The pointer path takes over here: a drag under way goes on from where the pointer is.
    _controller->LastInput = engine::Input::mousePosition();
  }
  // Counts only this recording: if Touches already holds 100 entries and 50 are added, RecordCount
  // is 50 while Touches holds 150.
  RecordCount = 0;
  FirstEntry.reset();
  _pressPending = false;
  engine::TaskScheduler::Kill(RecorderRoutine);
  RecorderRoutine = scene().tasks().Start(RecordSteps(), engine::TaskSegment::PhysicsStep, nullptr,
                                          engine::Ref<engine::Object>(this));
  ChooseSteeringPath();
}

void PluxoGameplayRecorder::StopRecord() {
  if (_controller) _controller->EditorInputActive = true;
  engine::TaskScheduler::Kill(RecorderRoutine);
  ChooseSteeringPath();
}

void PluxoGameplayRecorder::StartReplay() {
  // Copied, so entries that a recording appends later do not reach this replay.
  _currentReplayTouches = Touches;
  BeginReplay();
}

void PluxoGameplayRecorder::ReplayFile(const PluxoEditorLevelInput& inputs) {
  _currentReplayTouches = inputs.Inputs;
  BeginReplay();
}

void PluxoGameplayRecorder::StopReplay() {
  if (_controller) _controller->EditorInputActive = true;
  engine::TaskScheduler::Kill(ReplayRoutine);
  ChooseSteeringPath();
}

void PluxoGameplayRecorder::BeginReplay() {
  if (GameController* game = GameController::Instance) game->OnTouchDown();
  if (_controller) {
    _controller->EditorInputActive = false;
    // The pointer path starts from the recording's first position, not from wherever the pointer
    // was last.
    if (!_currentReplayTouches.empty()) _controller->LastInput = _currentReplayTouches.front().Mouse;
  }
  ReplayIndex = 0;
  engine::TaskScheduler::Kill(ReplayRoutine);
  ReplayRoutine = scene().tasks().Start(ReplaySteps(), engine::TaskSegment::PhysicsStep, nullptr,
                                        engine::Ref<engine::Object>(this));
  ChooseSteeringPath();
}

PluxoEditorInput PluxoGameplayRecorder::TakePointer() {
  PluxoEditorInput input{engine::Input::mousePosition(),
                         engine::Input::GetMouseButtonDown(PrimaryButton) || _pressPending,
                         engine::Input::GetMouseButton(PrimaryButton)};
  _pressPending = false;
  _lastRecordedFrame = scene().time.frameCount;
  return input;
}

engine::FrameTask PluxoGameplayRecorder::RecordSteps() {
  for (;;) {
    // Taken on each step, even when no level is played, so that a pending press is used up there
    // and does not slip into the first recorded entry.
    const PluxoEditorInput input = TakePointer();
    // The steering's own per-frame path would run only while it is live.
    if (_controller && _controller->isActiveAndEnabled() && !replaying())
      _controller->UpdateEditor(input.Mouse, input.IsMouseDown, input.IsMouse);
    if (Playing()) {
      if (!FirstEntry)
        FirstEntry = RecordingStart{scene().time.physicsStepCount, GameController::Instance->CurrentLevel()};
      Touches.push_back(input);
      ++RecordCount;
    }
    co_await engine::WaitPhysicsStep{};
  }
}

// Waits in place while no level is played, without advancing the index. It does not end by itself:
// after the last entry it keeps feeding that one until the task is killed.
engine::FrameTask PluxoGameplayRecorder::ReplaySteps() {
  for (;;) {
    if (Playing() && !_currentReplayTouches.empty() && _controller) {
      const size_t last = _currentReplayTouches.size() - 1;
      // With 3 entries the steps read 0, 1, 2 and then 2 again each time, as ReplayIndex stops at
      // 3 and is clamped to the last entry.
      const PluxoEditorInput& input = _currentReplayTouches[std::min(static_cast<size_t>(ReplayIndex), last)];
      _controller->UpdateEditor(input.Mouse, input.IsMouseDown, input.IsMouse);
      if (ReplayIndex < static_cast<int>(_currentReplayTouches.size())) ++ReplayIndex;
    }
    co_await engine::WaitPhysicsStep{};
  }
}

}  // namespace pluxo
