#pragma once

#include <string>

#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/shared/game_state.hpp"

namespace engine {
class RectTransform;
class TextLabel;
}  // namespace engine

namespace pluxo {

class LevelProgressUI;
class LostScreen;
class SettingsButton;
class StartScreen;
class WonScreen;

// Root of the screen layer: switches the screen groups with the game state, hands level
// numbers and progress to the two progress displays and shows short floating messages.
class UiController : public engine::Component {
 public:
  static UiController* Instance;

  // Scene-set references.
  engine::Ref<pluxo::StartScreen> StartScreen;
  engine::Ref<engine::SceneObject> PlayScreen;
  engine::Ref<pluxo::LostScreen> LostScreen;
  engine::Ref<pluxo::WonScreen> WonScreen;
  engine::Ref<LevelProgressUI> LevelProgressUiPlay;
  engine::Ref<LevelProgressUI> LevelProgressUiLost;
  engine::Ref<engine::SceneObject> TutorialView;
  engine::Ref<engine::RectTransform> RateButton;
  engine::Ref<pluxo::SettingsButton> SettingsButton;
  engine::Ref<engine::TextLabel> InfoText;

  void UpdateUi(State gameState);
  void UpdateLevel(int level);
  void UpdateLevelProgress(float progress);
  void ShowTutorialAfterRewardedReset(bool show);
  void HideRateButton();
  void ShowInfoText(const std::string& msg);
  void OnReplayClicked();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Vector2 _origInfoTextPos;
};

}  // namespace pluxo
