/*
 * Steers the hole by two routes that share one step and one clamp: touches read each frame, and a
 * pointer fed in by a caller. A touch-down only informs the game controller; later movement is
 * turned from pixels into world units, limited to the box and applied. Without the raycaster
 * looked up in Awake, no UI element blocks steering.
 */
#include "game/black_hole/black_hole_touch_controller.hpp"

#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/event_system.hpp"
#include "game/black_hole/ui_raycaster.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/shared/scene_value.hpp"

namespace pluxo {

void BlackHoleTouchController::Awake() {
  _game = GameController::Instance;
  _raycaster = GetComponent<UIRaycaster>();
  // StepFor divides by Sensitivity, so zero must not get through. MinZ and MaxZ need only be
  // finite, because a bound may lie behind the character.
  Sensitivity = CheckedSceneValue("BlackHoleTouchController", "Sensitivity", Sensitivity, 1, SceneValueRule::Positive);
  MaxX = CheckedSceneValue("BlackHoleTouchController", "MaxX", MaxX, 0);
  MinZ = CheckedSceneValue("BlackHoleTouchController", "MinZ", MinZ, 0, SceneValueRule::Finite);
  MaxZ = CheckedSceneValue("BlackHoleTouchController", "MaxZ", MaxZ, 0, SceneValueRule::Finite);
}

GameController* BlackHoleTouchController::game() const { return _game ? _game.get() : GameController::Instance; }

bool BlackHoleTouchController::OnPreventingElement(engine::Vector3 screenPosition) const {
  const auto* raycaster = _raycaster.get();
  return raycaster && raycaster->IsMouseOnTag(UIPreventTag, screenPosition);
}

void BlackHoleTouchController::UpdateMobile() {
  if (engine::Input::touchCount() == 0) return;
  const engine::Touch& touch = engine::Input::GetTouch(0);
  const engine::Vector3 position{touch.position.x, touch.position.y, 0};
  const auto* events = scene().GetSystem<engine::EventSystem>();
  // UI under the finger blocks steering only where it carries the prevent tag; drags go on over
  // other UI. The test precedes the phase check, so it also holds back touch-downs.
  if (events && events->IsPointerOverGameObject(touch.fingerId) && OnPreventingElement(position)) return;
  if (touch.phase == engine::TouchPhase::Began) {
    if (auto* controller = game()) controller->OnTouchDown();
    return;
  }
  MoveBy(StepFor(touch.deltaPosition.x, touch.deltaPosition.y));
}

void BlackHoleTouchController::UpdateEditor(engine::Vector3 mousePosition, bool isMouseDown, bool isMouse) {
  if (EditorInputActive) {
    const auto* events = scene().GetSystem<engine::EventSystem>();
    if (events && events->IsPointerOverUi({mousePosition.x, mousePosition.y}) && OnPreventingElement(mousePosition))
      return;
  }
  if (isMouseDown) {
    LastInput = mousePosition;
    if (auto* controller = game()) controller->OnTouchDown();
    return;
  }
  if (!isMouse) return;
  const engine::Vector3 d = mousePosition - LastInput;
  MoveBy(StepFor(d.x, d.y));
  // The next drag is measured from here, so each stretch of pointer travel counts once.
  LastInput = mousePosition;
}

engine::Vector3 BlackHoleTouchController::StepFor(float dx, float dy) const {
  const float height = static_cast<float>(engine::Screen::height());
  // A height of zero would make the divisor below zero.
  if (height <= 0) return engine::Vector3();
  // With height 1920 and Sensitivity 4, one unit is 480 pixels, so a drag of 240 pixels to the
  // right moves the hole 0.5 in x. Vertical drags go to z.
  const float pixelsPerUnit = height / Sensitivity;
  return engine::Vector3{dx, 0, dy} / pixelsPerUnit;
}

void BlackHoleTouchController::MoveBy(engine::Vector3 step) {
  transform().Translate(ClampMove(step), engine::Space::Self);
}

engine::Vector3 BlackHoleTouchController::ClampMove(engine::Vector3 step) const {
  const engine::Vector3 p = transform().position();
  const GameController* controller = game();
  const float ballZ = controller ? controller->BallZ() : 0;
  // The axis is dropped, not shortened to the edge: at x 0.9 with MaxX 1, a step of 0.2 moves
  // nothing in x, while z can still move.
  if (p.x + step.x < -MaxX || p.x + step.x > MaxX) step.x = 0;
  if (p.z + step.z > ballZ + MaxZ || p.z + step.z < ballZ + MinZ) step.z = 0;
  return step;
}

}  // namespace pluxo
