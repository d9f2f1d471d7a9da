#include "game/ui/ui_controller.hpp"

namespace pluxo {

UiController* UiController::Instance = nullptr;

void UiController::Awake() {
  if (!Instance) Instance = this;
}

void UiController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void UiController::UpdateUi(State /*gameState*/) {}

void UiController::UpdateLevel(int /*level*/) {}

void UiController::UpdateLevelProgress(float /*progress*/) {}

void UiController::ShowTutorialAfterRewardedReset(bool /*show*/) {}

void UiController::HideRateButton() {}

void UiController::ShowInfoText(const std::string& /*msg*/) {}

}  // namespace pluxo
