#pragma once

namespace engine {
class SceneObject;
}

namespace pluxo {

// One variant of the protected character, as ProtectBall drives it.
class IGameplayType {
 public:
  virtual ~IGameplayType() = default;

  // Once, after the variant is instantiated.
  virtual void Init() = 0;
  // Idle look before the level starts.
  virtual void PlayWaitingAnim() = 0;
  // Running look while the level plays.
  virtual void PlayGameplayAnim() = 0;
  virtual void StopGameplayAnim() = 0;
  // Death.
  virtual void PlayLostAnim() = 0;
  virtual void PlayWinAnim() = 0;
  // Back to intact and waiting when the level is rebuilt.
  virtual void Reset() = 0;
  // Back to intact for a continue; the level resumes right after.
  virtual void ResetOnRewardedWatched() = 0;
  virtual void SetDefaultMaterial() = 0;
  virtual void SetFeverStoppingSharedMaterial() = 0;
  // The variant's own scene object.
  virtual engine::SceneObject& GetGameObject() = 0;
};

}  // namespace pluxo
