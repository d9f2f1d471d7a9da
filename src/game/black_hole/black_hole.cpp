/*
 * Passes game events on to the hole's parts. A swallowed bit is counted and, during play, handed
 * to the fever gauge; when fever starts or ends, this class is called back and changes the pull,
 * the trigger radii and the hole's size together. Scene references are tested before use, so a
 * missing part drops only its own effect.
 */
#include "game/black_hole/black_hole.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "game/black_hole/black_hole_animation_killer.hpp"
#include "game/black_hole/black_hole_touch_controller.hpp"
#include "game/black_hole/fever.hpp"
#include "game/black_hole/gravity_well.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/shared/scene_value.hpp"

namespace pluxo {

void BlackHole::Awake() {
  _touchController = GetComponent<BlackHoleTouchController>();
  _game = GameController::Instance;
}

void BlackHole::Start() {
  LogMissingReferences("BlackHole",
                       {{"Attractor", static_cast<bool>(Attractor)},
                        {"Fever", static_cast<bool>(Fever)},
                        {"AnimKiller", static_cast<bool>(AnimKiller)},
                        {"ColliderSwitchCollider", static_cast<bool>(ColliderSwitchCollider)}},
                       "the hole works without it");
  // Done in Start because the killer reads its default radius in its own Awake.
  auto* killer = AnimKiller.get();
  FeverAnimKillerRadius = CheckedSceneValue("BlackHole", "FeverAnimKillerRadius", FeverAnimKillerRadius,
                                            killer ? killer->defaultColliderRadius() : 0);
}

BlackHoleTouchController* BlackHole::GetTouch() const {
  // Asked for by the level runner, which may wake before the hole.
  return _touchController ? _touchController.get() : GetComponent<BlackHoleTouchController>();
}

// Falls back to the global instance while the cached reference is empty, as it is before Awake.
GameController* BlackHole::game() const { return _game ? _game.get() : GameController::Instance; }

void BlackHole::Resume() {
  if (auto* touch = GetTouch(); touch && !_touchPrevented) touch->SetEnabled(true);
  // Reset also ends a running fever, which comes back through OnFeverStopped. With no fever
  // running or no Fever part that call never comes, so the pull is set to normal separately below.
  if (auto* fever = Fever.get()) fever->Reset();
  if (auto* attractor = Attractor.get()) attractor->StopFever();
}

void BlackHole::Pause() {
  if (auto* touch = GetTouch()) touch->SetEnabled(false);
  if (auto* fever = Fever.get()) fever->StopFever();
  if (auto* attractor = Attractor.get()) attractor->StopFever();
}

void BlackHole::PreventTouch(bool prevent) {
  if (auto* touch = GetTouch()) touch->SetEnabled(!prevent);
  // Resume reads this flag; without it the next level start would switch steering on again.
  _touchPrevented = prevent;
}

void BlackHole::OnObjectDestroyed(engine::Vector3 scale) {
  // The count rises in every game state, unlike the gauge, which gets nothing outside Playing or
  // without a controller.
  ++SwallowedCount;
  auto* controller = game();
  if (!controller || controller->GameState() != State::Playing) return;
  if (auto* fever = Fever.get()) fever->OnObjectDestroyed(scale);
}

void BlackHole::OnFeverStarted() {
  if (auto* attractor = Attractor.get()) attractor->StartFever();
  if (auto* killer = AnimKiller.get()) killer->SetColliderRadius(FeverAnimKillerRadius);
  if (auto* sphere = ColliderSwitchCollider.get()) sphere->SetRadius(FeverSwitchRadius);
  ScaleTo(FeverScale, 0.8f, engine::Ease::OutElastic);
}

void BlackHole::OnFeverStopped() {
  if (auto* attractor = Attractor.get()) attractor->StopFever();
  if (auto* killer = AnimKiller.get()) killer->ResetColliderRadius();
  // The switch sphere goes back to a constant, whatever radius the scene gave it, while the killer
  // restores the radius it stored itself.
  if (auto* sphere = ColliderSwitchCollider.get()) sphere->SetRadius(SwitchRadius);
  ScaleTo(Scale, 0.4f, engine::Ease::InElastic);
}

void BlackHole::ScaleTo(float scale, float seconds, engine::Ease ease) {
  // A grow still running would otherwise keep writing after the shrink has ended.
  _scaleTween.Kill();
  _scaleTween = engine::TransformTweens::Scale(transform(), scale, seconds).SetEase(ease);
}

}  // namespace pluxo
