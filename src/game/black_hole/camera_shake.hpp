#pragma once

#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/tasks/frame_task.hpp"
#include "engine/tween/tween.hpp"

namespace pluxo {

// The death flash and camera wobble, on the main camera. The wobble swings the camera's yaw
// with an amplitude and a decay value that both shrink each frame until the decay reaches 0.01.
class CameraShake : public engine::Component {
 public:
  static constexpr float StopDuration = 0.01f;
  static constexpr float DecayRate = 5.5f;

  // Scene-set values.
  engine::Ref<engine::SpriteRenderer> Flash;
  bool debugMode = false;
  float shakeAmount = 0;
  float shakeDuration = 0;
  bool smooth = false;
  float smoothAmount = 5;

  float shakePercentage = 0;
  float startAmount = 0;
  float startDuration = 0;
  bool isRunning = false;
  float defaultShake = 0;
  float defaultDuration = 0;
  float cameraXRot = 0;

  void Start() override;
  void OnDisable() override;

  // The death shake: the scene's amplitude and decay from zero.
  void ShakeIt();
  // Adds to the current amplitude and decay and shakes (a running shake goes on with them).
  void ShakeCamera(float amount, float duration);
  // Shakes with the current amplitude and decay.
  void ShakeCamera();

 private:
  void StartShakeUnlessRunning();
  void ShowFlash();
  engine::FrameTask Shake();

  engine::Tween _flashFade;
  engine::TaskHandle _shakeTask;
};

// Makes the scene-set fields loadable from object templates.
void RegisterCameraShake();

}  // namespace pluxo
