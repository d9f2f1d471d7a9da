#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/tasks/frame_task.hpp"
#include "game/devtools/recorder/record_frame.hpp"

namespace engine {
class Transform;
}

namespace pluxo {

class BlackHoleAnimationKiller;
class BlackHoleDestroyer;
class BlackHoleTouchController;
class Level;

// A larger recorder of the poses of the hole, the camera and the level's objects. It only holds
// data: nothing in the game records or replays through it.
class ExtensiveRecorder : public engine::Component {
 public:
  engine::Ref<pluxo::Level> Level;
  engine::Ref<engine::Transform> Hole;
  engine::Ref<engine::Transform> Camera;
  engine::Ref<BlackHoleDestroyer> Destroyer;
  engine::Ref<BlackHoleAnimationKiller> AnimationKiller;

  std::map<std::string, std::vector<RecordFrame>> Frames;
  std::vector<RecordFrame> CameraFrames;
  std::vector<RecordFrame> HoleFrames;
  int ReplayIndex = 0;
  int RecordCount = 0;

 private:
  engine::Ref<BlackHoleTouchController> _controller;
  std::vector<engine::Ref<engine::Transform>> _items;
  engine::TaskHandle _recorderRoutine;
  engine::TaskHandle _replayRoutine;
};

}  // namespace pluxo
