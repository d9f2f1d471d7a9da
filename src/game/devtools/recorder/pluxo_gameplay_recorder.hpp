#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/tasks/frame_task.hpp"
#include "game/devtools/recorder/pluxo_editor_input.hpp"
#include "game/devtools/recorder/pluxo_editor_level_input.hpp"

namespace pluxo {

class BlackHoleTouchController;

// Where the entries recorded since the last StartRecord begin.
struct RecordingStart {
  uint64_t physicsStep = 0;  // the scene's physics step count at the first entry
  int level = 0;             // the level being played then
};

// Records the pointer input once per physics step while a level is played, and feeds a
// recording back through the hole's pointer path. It sits next to BlackHoleTouchController.
//
// While it records (and replays nothing) the recorded input is what steers: each step's entry
// goes through the pointer path, and the touch path is off. So a replay passes the same input
// through the same path at the same steps as the run it came from.
class PluxoGameplayRecorder : public engine::Component {
 public:
  std::vector<PluxoEditorInput> Touches;
  int ReplayIndex = 0;
  int RecordCount = 0;
  engine::TaskHandle RecorderRoutine;
  engine::TaskHandle ReplayRoutine;
  std::optional<RecordingStart> FirstEntry;

  void Awake() override;
  void Update() override;

  // Appends to Touches from now on; Touches is not cleared.
  void StartRecord();
  void StopRecord();
  // Replays Touches, or a stored recording.
  void StartReplay();
  void ReplayFile(const PluxoEditorLevelInput& inputs);
  void StopReplay();

  bool recording() const;
  bool replaying() const;

 private:
  void BeginReplay();
  void ChooseSteeringPath();
  // The primary pointer now; a press seen in a frame without a physics step counts as a press.
  PluxoEditorInput TakePointer();
  engine::FrameTask RecordSteps();
  engine::FrameTask ReplaySteps();

  engine::Ref<BlackHoleTouchController> _controller;
  std::vector<PluxoEditorInput> _currentReplayTouches;
  bool _pressPending = false;
  uint64_t _lastRecordedFrame = 0;
};

}  // namespace pluxo
