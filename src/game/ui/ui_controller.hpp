#pragma once

#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "game/shared/game_state.hpp"

namespace pluxo {

class StartScreen;

// Root of the screen layer: switches the screens by game state.
class UiController : public engine::Component {
 public:
  static UiController* Instance;

  engine::Ref<pluxo::StartScreen> StartScreen;

  void UpdateUi(State gameState);
  void UpdateLevel(int level);
  void UpdateLevelProgress(float progress);
  void ShowTutorialAfterRewardedReset(bool show);
  void HideRateButton();
  void ShowInfoText(const std::string& msg);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace pluxo
