#pragma once

#include <array>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"
#include "game/ui/win_screen_state.hpp"

namespace engine {
class Button;
class Image;
class TextLabel;
}  // namespace engine

namespace pluxo {

class GameController;
class RewardSkinView;

// The won screen: praise, the level passed, and one of three offers (a skin just earned, a
// skin for a video, the gems of a bonus level once or tripled for a video).
class WonScreen : public engine::Component {
 public:
  WinScreenState state = WinScreenState::Normal;
  const std::array<std::string, 19> CelebrationTextArr{
      "Perfect play!", "Divine!", "Great!",   "Well done!", "Wow!",        "Nice one!", "Yes!",
      "Nailed it!",    "Ace!",    "On fire!", "Let's go!",  "Delicious!",  "Smooth!",   "Tasty!",
      "Excellent!",    "Sweet!",  "Yay!",     "Nice!",      "Well played!"};

  // Scene-set references.
  engine::Ref<engine::Button> TapToContinueButton;
  engine::Ref<engine::TextLabel> CelebrationText;
  engine::Ref<engine::TextLabel> LevelText;
  engine::Ref<pluxo::RewardSkinView> RewardSkinView;
  engine::Ref<engine::Button> skinButton;
  engine::Ref<engine::TextLabel> buttonText;
  engine::Ref<engine::TextLabel> tapToContinueText;
  engine::Ref<engine::Transform> RewardViewGroup;
  engine::Ref<engine::Image> blackBackground;
  engine::Ref<engine::Transform> BonusLevelEndGroup;
  engine::Ref<engine::Button> multiplyWithRewardedButton;
  engine::Ref<engine::TextLabel> buttonExtraGemAmount;
  engine::Ref<engine::TextLabel> collectedGemText;

  // Prepares and shows the screen for the level just won.
  void Init(int level);
  void SetLevelText(int level);
  void DecideWinScreenState(bool IsSkinUnlocked);
  void Render(WinScreenState state);

  void OnContinueClicked();
  void OnClickSkinRewardSelect();
  void OnClickSkinRewardWatch();
  void OnClickMultiplyGem();

  void Awake() override;

 private:
  // Unlocks the offered skin once its video has paid out, and shows it as unlocked.
  void OnSkinVideoPaid();

  engine::Ref<GameController> _game;
  bool _staged = false;
};

}  // namespace pluxo
