/*
 * Swings the camera's yaw in one frame task until the decay value falls to StopDuration, while a
 * tween fades the flash. The calls that shake only change shared fields: ShakeIt zeroes them and
 * applies the stored defaults, the others add to them or reuse them, and a task already running
 * picks the values up on its next step. Start has to run before ShakeIt, because it stores those
 * defaults.
 */
#include "game/black_hole/camera_shake.hpp"

#include <algorithm>

#include "engine/assets/component_registry.hpp"
#include "engine/core/random.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/render/render_tweens.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween_manager.hpp"

namespace pluxo {

void RegisterCameraShake() {
  engine::ComponentRegistry::Instance()
      .Register<CameraShake>("CameraShake")
      .Field("Flash", &CameraShake::Flash)
      .Field("debugMode", &CameraShake::debugMode)
      .Field("shakeAmount", &CameraShake::shakeAmount)
      .Field("shakeDuration", &CameraShake::shakeDuration)
      .Field("smooth", &CameraShake::smooth)
      .Field("smoothAmount", &CameraShake::smoothAmount);
}

void CameraShake::Start() {
  // Read before the debug shake, whose first step already decays the values.
  defaultShake = shakeAmount;
  defaultDuration = shakeDuration;
  cameraXRot = transform().eulerAngles().x;
  if (debugMode) ShakeCamera();
}

void CameraShake::ShakeIt() {
  shakeAmount = 0;
  shakeDuration = 0;
  ShakeCamera(defaultShake, defaultDuration);
}

void CameraShake::ShakeCamera(float amount, float duration) {
  shakeAmount += amount;
  shakeDuration += duration;
  // Shake scales from the start values, so they are renewed even when the task is already running.
  startAmount = shakeAmount;
  startDuration = shakeDuration;
  StartShakeUnlessRunning();
}

void CameraShake::ShakeCamera() {
  startAmount = shakeAmount;
  startDuration = shakeDuration;
  StartShakeUnlessRunning();
}

void CameraShake::StartShakeUnlessRunning() {
  if (isRunning) return;
  _shakeTask = StartTask(Shake());
}

// A flag left set after its task is gone would make StartShakeUnlessRunning ignore later shakes.
void CameraShake::OnDisable() {
  // Deactivating the camera's object ends the shake task without letting it finish.
  if (isRunning && !scene().tasks().IsRunning(_shakeTask)) isRunning = false;
}

void CameraShake::ShowFlash() {
  auto* flash = Flash.get();
  if (!flash) return;
  // A fade left from an earlier shake would switch this flash off early.
  _flashFade.Kill();
  flash->gameObject().SetActive(true);
  flash->color = engine::Color(1, 1, 1, 1);
  auto fade = engine::Tweens::NewSequence(engine::TweenTarget(*flash));
  fade.Append(engine::RenderTweens::ColorTo(*flash, engine::Color(1, 1, 1, 0.5f), 0.6f));
  // The callback holds a checked reference, so it does nothing if the sprite is gone by then.
  engine::Ref<engine::SpriteRenderer> flashRef = Flash;
  fade.Append(engine::Tweens::DelayedCall(0, [flashRef] {
                if (auto* f = flashRef.get()) f->gameObject().SetActive(false);
              }).SetRealTime());
  _flashFade = fade;
}

engine::FrameTask CameraShake::Shake() {
  isRunning = true;
  ShowFlash();
  while (shakeDuration > StopDuration) {
    const float frameTime = scene().time.deltaTime;
    const float yaw = engine::Random::insideUnitSphere().y * shakeAmount;
    shakePercentage = startDuration > 0 ? shakeDuration / startDuration : 0;
    // Amplitude follows the decay in proportion: from start values 2 and 1, a duration of 0.5
    // gives an amplitude of 1.
    shakeAmount = startAmount * shakePercentage;
    // A frame of 0.02 s multiplies by 0.89. The clamp keeps long frames from turning the value
    // negative: 0.2 s gives exactly 0, which ends the loop.
    shakeDuration *= 1 - std::clamp(frameTime * DecayRate, 0.0f, 1.0f);

    // Pitch keeps the angle stored in Start and roll is 0; only yaw is random.
    const auto target = engine::Quaternion::Euler(cameraXRot, yaw, 0);
    auto& t = transform();
    if (smooth)
      t.SetLocalRotation(
          engine::Quaternion::Slerp(t.localRotation(), target, std::clamp(frameTime * smoothAmount, 0.0f, 1.0f)));
    else
      t.SetLocalRotation(target);
    co_await engine::NextFrame{};
  }
  // The flash goes off with the wobble, even if its fade has not finished.
  if (auto* flash = Flash.get()) flash->gameObject().SetActive(false);
  isRunning = false;
}

}  // namespace pluxo
