#include "game/ui/ui_controller.hpp"

#include <algorithm>

#include "engine/input/input.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "game/game_flow/game_controller.hpp"

namespace pluxo {

UiController* UiController::Instance = nullptr;

void UiController::Awake() {
  if (!Instance) Instance = this;
}

void UiController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void UiController::UpdateUi(State gameState) {
  if (gameState == State::Won) {
    // What the won screen does when it has nothing to offer.
    if (GameController* game = GameController::Instance) game->StartRestartGameplayCoroutine();
  }
}

void UiController::Update() { UpdateLostRestart(); }

void UiController::UpdateLostRestart() {
  GameController* game = GameController::Instance;
  // A paid continue takes the game back to play before any tap.
  if (!game || game->GameState() != State::Dead) {
    _restartTapDown = false;
    return;
  }
  if (scene().time.timeScale < 1) return;
  if (engine::Input::touchCount() == 0) return;
  const engine::Touch& touch = engine::Input::GetTouch(0);
  if (touch.phase == engine::TouchPhase::Began) {
    const auto* events = scene().GetSystem<engine::EventSystem>();
    _restartTapDown = !(events && events->IsPointerOverGameObject(touch.fingerId));
  } else if (_restartTapDown &&
             (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)) {
    // On the lift, so that the same touch does not also start the rebuilt level.
    _restartTapDown = false;
    game->RestartGameplay();
  }
}

void UiController::UpdateLevel(int /*level*/) {}

void UiController::UpdateLevelProgress(float progress) {
  if (auto* fill = LevelProgressFill.get()) fill->SetFillAmount(std::clamp(progress, 0.0f, 1.0f));
}

void UiController::ShowTutorialAfterRewardedReset(bool /*show*/) {}

void UiController::HideRateButton() {}

void UiController::ShowInfoText(const std::string& /*msg*/) {}

}  // namespace pluxo
