#pragma once

#include <string>

#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/tasks/frame_task.hpp"
#include "game/character/i_gameplay_type.hpp"

namespace pluxo {

struct SkinData;

// The protected character's anchor: picks the variant, instantiates it as its child, and
// forwards the level runner's and fever mode's requests to it.
class ProtectBall : public engine::Component {
 public:
  static constexpr const char* GameplayTypePrefKey = "GAMEPLAY_TYPE";
  static constexpr int BallType = 0;
  static constexpr int RagdollKidType = 1;
  static constexpr int LogType = 2;

  // Template paths of the variants, set in the scene.
  std::string BallPrefab;
  std::string LogPrefab;
  // The ragdoll kid's template comes from the player skin; this one is played only when the
  // catalogue has no kid skin at all.
  std::string KidPrefab;

  // The stored variant: 0 ball, 1 ragdoll kid, 2 log.
  static int GameplayType();
  static void SetGameplayType(int value);

  void Awake() override;

  void PlayWaitingAnim();
  void PlayBallAnim();
  void StopBallAnim();
  void Brake();
  void PlayWonAnim();
  void ResetOnRewardedWatched();
  void ResetBall();
  void ChangeSkin(const SkinData& skinData);

  void OnFeverStarted();
  // The warning before fever ends: default and fever looks alternate for an eighth of
  // `totalTime` each, four times.
  void StartFeverWillStopWarnings(float totalTime);
  void OnFeverStopped();

  // The current variant, or nullptr when there is none.
  IGameplayType* gameplay() const;
  int gameplayType() const { return _gameplayType; }
  engine::Vector3 initialPos() const { return _initialPos; }

 private:
  // Instantiates the variant template at `path` as a child; nullptr (logged) when it does not
  // yield an object with a variant component.
  IGameplayType* CreateVariant(const std::string& path, const char* what);
  void DestroyVariant();
  engine::FrameTask FeverWillStopInnerAnim(float totalTime);

  int _gameplayType = BallType;
  engine::Ref<engine::Component> _gameplay;
  engine::Vector3 _initialPos;
  engine::TaskHandle _feverWillStopWarnings;
};

}  // namespace pluxo
