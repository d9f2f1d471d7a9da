#pragma once

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"

namespace engine {
class Image;
}

namespace pluxo {

// Carries the camera along the built track at a steady speed, back to the start after the
// finish, and shows how far along it is on the progress bar.
class ShowcaseDirector : public engine::Component {
 public:
  static constexpr float Speed = 0.7f;  // units per second, like a level's pace
  static constexpr float CameraHeight = 0.95f;
  static constexpr float CameraBehind = 1.35f;
  static constexpr float CameraPitch = 30;

  engine::Ref<engine::Transform> Camera;
  engine::Ref<engine::Image> Progress;
  float StartZ = 0;
  float FinishZ = 0;

  void Update() override;
  // Fraction of the track behind the camera's focus, 0 at the start and 1 at the finish.
  float progress() const { return _progress; }

 private:
  float _focusZ = 0;
  float _progress = 0;
};

}  // namespace pluxo
