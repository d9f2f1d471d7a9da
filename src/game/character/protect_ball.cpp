/*
 * Runs the protected character as one of three variants chosen by a stored preference, made as a
 * child of this object and driven through IGameplayType. `_gameplay` is the handle all methods
 * share: CreateVariant sets it, DestroyVariant clears it, and the forwarding methods look it up on
 * every call, so a request made while there is no variant does nothing. Awake has to come first,
 * because ResetBall returns the anchor to the position captured there. A skin change replaces the
 * variant object, while the fever warning is a task that flips materials on whichever variant is
 * current.
 */
#include "game/character/protect_ball.hpp"

#include "engine/assets/asset_database.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/task_scheduler.hpp"
#include "game/character/ball_gameplay_type.hpp"
#include "game/character/cocuk_adam_gameplay_type.hpp"
#include "game/economy/skin_data.hpp"
#include "game/economy/skin_manager.hpp"

namespace pluxo {

int ProtectBall::GameplayType() { return engine::Prefs::GetInt(GameplayTypePrefKey, BallType); }

void ProtectBall::SetGameplayType(int value) { engine::Prefs::SetInt(GameplayTypePrefKey, value); }

void ProtectBall::Awake() {
  _gameplayType = GameplayType();
  // A ball that the skin change made is initialised already.
  bool initialised = false;
  switch (_gameplayType) {
    case BallType: {
      const IGameplayType* plain = CreateVariant(BallPrefab, "BallPrefab");
      // Comes back into ChangeSkin, which replaces the variant with the skinned one.
      SkinManager::ActivateSkin(SkinManager::GetSavedBallSkin());
      // True only if ChangeSkin has put another ball in place of `plain`, which then must not get
      // a second Init. If `plain` is still current, the pointers match and Init runs below.
      initialised = gameplay() && gameplay() != plain;
      break;
    }
    case RagdollKidType: {
      const PlayerSkinData* skin = SkinManager::GetSavedPlayerSkin();
      if (skin)
        CreateVariant(skin->prefab, "The kid skin's prefab");
      else
        CreateVariant(KidPrefab, "KidPrefab");
      // `initialised` stays false on this path, so the kid that is current afterwards gets Init,
      // which only switches its ragdoll off.
      SkinManager::ActivateSkin(skin);
      break;
    }
    case LogType:
      CreateVariant(LogPrefab, "LogPrefab");
      break;
    default:
      engine::Log::Error("[ProtectBall] GAMEPLAY_TYPE " + std::to_string(_gameplayType) +
                         " names no character; none is shown");
      break;
  }
  _initialPos = transform().position();
  if (IGameplayType* variant = gameplay(); variant && !initialised) variant->Init();
}

// IGameplayType does not derive from Component, so this is a cast across the object's two bases; a
// null reference comes out as null.
IGameplayType* ProtectBall::gameplay() const { return dynamic_cast<IGameplayType*>(_gameplay.get()); }

IGameplayType* ProtectBall::CreateVariant(const std::string& path, const char* what) {
  if (path.empty()) {
    engine::Log::Error(std::string("[ProtectBall] ") + what + " is empty; no character is shown");
    return nullptr;
  }
  engine::SceneObject* object = engine::AssetDatabase::Instance().Instantiate(path, &transform());
  IGameplayType* variant = object ? object->GetComponent<IGameplayType>() : nullptr;
  if (!variant) {
    engine::Log::Error("[ProtectBall] " + std::string(what) + " \"" + path +
                       "\" yields no character variant; none is shown");
    // The object was already instantiated under this transform, so it would stay behind as a stray
    // child. `_gameplay` keeps its former value on both failure paths.
    if (object) scene().Destroy(*object);
    return nullptr;
  }
  _gameplay = dynamic_cast<engine::Component*>(variant);
  return variant;
}

void ProtectBall::DestroyVariant() {
  // Destroys the variant's whole scene object, not just its component.
  if (IGameplayType* variant = gameplay()) scene().Destroy(variant->GetGameObject());
  _gameplay = nullptr;
}

void ProtectBall::PlayWaitingAnim() {
  if (IGameplayType* variant = gameplay()) variant->PlayWaitingAnim();
}

void ProtectBall::PlayBallAnim() {
  if (IGameplayType* variant = gameplay()) variant->PlayGameplayAnim();
}

void ProtectBall::StopBallAnim() {
  if (IGameplayType* variant = gameplay()) variant->StopGameplayAnim();
}

void ProtectBall::Brake() {
  if (IGameplayType* variant = gameplay()) variant->PlayLostAnim();
}

void ProtectBall::PlayWonAnim() {
  if (IGameplayType* variant = gameplay()) variant->PlayWinAnim();
}

void ProtectBall::ResetOnRewardedWatched() {
  if (IGameplayType* variant = gameplay()) variant->ResetOnRewardedWatched();
}

void ProtectBall::ResetBall() {
  transform().SetPosition(_initialPos);
  if (IGameplayType* variant = gameplay()) {
    variant->SetDefaultMaterial();
    variant->Reset();
  }
}

void ProtectBall::ChangeSkin(const SkinData& skinData) {
  switch (skinData.Type) {
    case SkinType::Ball: {
      DestroyVariant();
      if (const auto* skin = dynamic_cast<const BallSkinData*>(&skinData)) {
        if (auto* ball = dynamic_cast<BallGameplayType*>(CreateVariant(BallPrefab, "BallPrefab"))) {
          ball->ChangeMaterialTexture(skin->texture);
          ball->Init();
          ball->PlayWaitingAnim();
        }
      } else {
        engine::Log::Error("[ProtectBall] \"" + skinData.skinName + "\" is no ball skin record; no character is shown");
      }
      // Stored even when no ball could be made, so the next Awake starts from the ball type.
      SetGameplayType(BallType);
      break;
    }
    case SkinType::Player: {
      DestroyVariant();
      if (const auto* skin = dynamic_cast<const PlayerSkinData*>(&skinData)) {
        if (auto* kid = dynamic_cast<CocukAdamGameplayType*>(CreateVariant(skin->prefab, "The kid skin's prefab"))) {
          kid->ChangeMaterialColor(skin->color);
          // Reset alone brings the new kid to its intact, waiting state, where the ball needs Init
          // and PlayWaitingAnim.
          kid->Reset();
        }
      } else {
        engine::Log::Error("[ProtectBall] \"" + skinData.skinName + "\" is no kid skin record; no character is shown");
      }
      SetGameplayType(RagdollKidType);
      break;
    }
    case SkinType::Hole:
      break;
  }
}

void ProtectBall::OnFeverStarted() {
  if (IGameplayType* variant = gameplay()) variant->SetFeverStoppingSharedMaterial();
}

void ProtectBall::StartFeverWillStopWarnings(float totalTime) {
  // A warning still running would otherwise lose its handle and outlive the fever.
  engine::TaskScheduler::Kill(_feverWillStopWarnings);
  _feverWillStopWarnings = scene().tasks().Start(FeverWillStopInnerAnim(totalTime), engine::TaskSegment::Frame, nullptr,
                                                 engine::Ref<engine::Object>(this));
}

void ProtectBall::OnFeverStopped() {
  // Killed before the material is restored, or a pending step could bring the fever look back.
  engine::TaskScheduler::Kill(_feverWillStopWarnings);
  if (IGameplayType* variant = gameplay()) variant->SetDefaultMaterial();
}

engine::FrameTask ProtectBall::FeverWillStopInnerAnim(float totalTime) {
  // One wait before the loop and seven inside it make eight steps. With `totalTime` 4, a step is
  // 0.5 s and the looks change at 0, 0.5, 1 and so on up to 3.5 s.
  const float step = totalTime * 0.125f;
  if (IGameplayType* variant = gameplay()) variant->SetDefaultMaterial();
  co_await engine::WaitSeconds{step};
  for (int i = 0; i < 4; ++i) {
    // The variant is fetched again after each wait, since a skin change may have replaced it
    // meanwhile.
    if (IGameplayType* variant = gameplay()) variant->SetFeverStoppingSharedMaterial();
    co_await engine::WaitSeconds{step};
    // The last round ends on the fever look; OnFeverStopped puts the default material back.
    if (i == 3) break;
    if (IGameplayType* variant = gameplay()) variant->SetDefaultMaterial();
    co_await engine::WaitSeconds{step};
  }
  co_await engine::NextFrame{};
}

}  // namespace pluxo
