/*
 * Drives the scene's gameplay recorder from outside: looks it up, starts and stops it, saves what
 * it gathered and feeds a saved run back. Finishing reads the recorder's touches and first entry,
 * so it belongs after a start. A replay is a task that checks on physics steps whether the scene
 * is ready, so scheduling one returns without waiting for the input to be played.
 */
#include "game/devtools/recorder/recorder_controls.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/task_runner.hpp"
#include "game/black_hole/black_hole_touch_controller.hpp"
#include "game/devtools/recorder/pluxo_gameplay_recorder.hpp"
#include "game/game_flow/game_controller.hpp"

namespace pluxo {

namespace {

// The scene's first frame runs its physics steps before the game's first runs build the level.
bool LevelWaitsForTouch(const PluxoGameplayRecorder& recorder) {
  if (recorder.scene().time.frameCount < 2) return false;
  const GameController* game = GameController::Instance;
  const auto* steering = recorder.GetComponent<BlackHoleTouchController>();
  return game && game->GameState() == State::WaitingToStart && steering && steering->isActiveAndEnabled();
}

// The start step and inputs are taken by value because the coroutine outlives the call that starts
// it. The recorder is a reference looked up anew on each pass, so the task simply ends once it is
// gone.
engine::FrameTask ReplayFromStep(engine::Ref<PluxoGameplayRecorder> recorder, uint64_t startStep,
                                 PluxoEditorLevelInput inputs) {
  for (;;) {
    PluxoGameplayRecorder* r = recorder.get();
    if (!r) co_return;
    // A level that is ready late still gets its replay: with a start step of 251 and a level that
    // waits for a touch only at 260, the replay begins at 260.
    if (r->scene().time.physicsStepCount >= startStep && LevelWaitsForTouch(*r)) {
      r->ReplayFile(inputs);
      co_return;
    }
    co_await engine::WaitPhysicsStep{};
  }
}

}  // namespace

PluxoGameplayRecorder* RecorderControls::Find(engine::Scene& scene, std::string& error) {
  auto* recorder = scene.FindObjectOfType<PluxoGameplayRecorder>();
  if (!recorder) error = "the game scene has no PluxoGameplayRecorder";
  return recorder;
}

bool RecorderControls::StartRecording(engine::Scene& scene, std::string& error) {
  PluxoGameplayRecorder* recorder = Find(scene, error);
  if (!recorder) return false;
  recorder->StartRecord();
  engine::Log::Info("[PluxoGameplayRecorder] Recording");
  return true;
}

bool RecorderControls::FinishRecording(engine::Scene& scene, const std::filesystem::path& file,
                                       std::optional<uint32_t> seed, std::string& error) {
  PluxoGameplayRecorder* recorder = Find(scene, error);
  if (!recorder) return false;
  recorder->StopRecord();
  RecordingFile recording;
  // Without a first entry the start step stays 0, and the level is the controller's current one,
  // or 0 when there is no controller.
  if (recorder->FirstEntry) {
    recording.Level = recorder->FirstEntry->level;
    recording.StartStep = recorder->FirstEntry->physicsStep;
  } else if (const GameController* game = GameController::Instance) {
    recording.Level = game->CurrentLevel();
  }
  recording.Seed = seed;
  recording.Input.Inputs = recorder->Touches;
  if (!recording.Write(file, error)) return false;
  engine::Log::Info("[PluxoGameplayRecorder] Wrote " + std::to_string(recording.Input.Inputs.size()) +
                    " steps of input to " + file.string());
  return true;
}

bool RecorderControls::ScheduleReplay(engine::Scene& scene, const RecordingFile& recording, std::string& error) {
  PluxoGameplayRecorder* recorder = Find(scene, error);
  if (!recorder) return false;
  scene.tasks().Start(ReplayFromStep(recorder, recording.StartStep, recording.Input), engine::TaskSegment::PhysicsStep,
                      nullptr, engine::Ref<engine::Object>(recorder));
  engine::Log::Info("[PluxoGameplayRecorder] Replaying " + std::to_string(recording.Input.Inputs.size()) +
                    " steps of input of level " + std::to_string(recording.Level) + " from physics step " +
                    std::to_string(recording.StartStep));
  return true;
}

}  // namespace pluxo
