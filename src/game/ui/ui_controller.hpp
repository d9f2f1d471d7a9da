#pragma once

#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "game/shared/game_state.hpp"

namespace engine {
class Image;
}

namespace pluxo {

class StartScreen;

// Root of the screen layer: switches the screens by game state.
//
// Until the level-end screens exist it also ends a level itself: a won level goes on to the
// next after the level runner's delayed restart, and after a death the first tap once the
// slow motion is over restarts. A continue is left to the rewarded-video service.
class UiController : public engine::Component {
 public:
  static UiController* Instance;

  engine::Ref<pluxo::StartScreen> StartScreen;
  // Filled image showing the level progress, until the progress display exists.
  engine::Ref<engine::Image> LevelProgressFill;

  void UpdateUi(State gameState);
  void UpdateLevel(int level);
  void UpdateLevelProgress(float progress);
  void ShowTutorialAfterRewardedReset(bool show);
  void HideRateButton();
  void ShowInfoText(const std::string& msg);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Watches for the tap that restarts after a death.
  void UpdateLostRestart();

  // A touch went down after the death slow motion, off the user interface; its lift restarts.
  bool _restartTapDown = false;
};

}  // namespace pluxo
