#pragma once

#include <functional>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/frame_task.hpp"

namespace engine {
class Button;
class Image;
class TextLabel;
}  // namespace engine

namespace pluxo {

class GameController;

// The lost screen: after a one-second fade-in, a five-second offer to continue the level by
// watching a video (with a countdown), and the restart button.
class LostScreen : public engine::Component {
 public:
  static constexpr int WatchSeconds = 5;

  // Scene-set references.
  engine::Ref<engine::TextLabel> LevelText;
  engine::Ref<engine::SceneObject> WatchVideoButtonRoot;
  engine::Ref<engine::Button> WatchVideoButton;
  engine::Ref<engine::Image> WatchVideoProgress;
  engine::Ref<engine::TextLabel> WatchVideoProgressText;
  engine::Ref<engine::Button> RestartButton;
  engine::Ref<engine::Image> Bg;

  // Prepares and shows the screen after a death.
  void InitOnGameLost();
  void SetOnWatchVideoClickListener(std::function<void()> action);
  void SetOnReplayClickListener(std::function<void()> action);

  void Awake() override;
  void Start() override;

 private:
  void FadeIn();
  void StartCountdown();
  void ShowRestartButton(const char* caption);
  static bool ShouldOfferContinue();

  engine::TaskHandle _secondsRoutine;
  engine::Ref<GameController> _game;
  bool _staged = false;
};

}  // namespace pluxo
