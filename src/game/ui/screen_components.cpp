/*
 * Ties the screen classes to string names under which the component registry knows each type and
 * its settable members. RegisterScreenComponents describes the screens itself, then hands over to
 * RegisterSettingsComponents and LevelProgressUI::Register. The engine UI headers supply the full
 * types that class headers such as lost_screen.hpp only forward-declare.
 */
#include "game/ui/screen_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "game/economy/reward_skin_view.hpp"
#include "game/ui/level_progress_ui.hpp"
#include "game/ui/loading_ui.hpp"
#include "game/ui/lost_screen.hpp"
#include "game/ui/settings_button.hpp"
#include "game/ui/settings_components.hpp"
#include "game/ui/start_screen.hpp"
#include "game/ui/ui_controller.hpp"
#include "game/ui/won_screen.hpp"

namespace pluxo {

void RegisterScreenComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  // Each Field call chains onto the one before and pairs a key with a member pointer. The key is a
  // string of its own, so renaming a C++ member leaves it as it was. Members such as
  // UiController::StartScreen share their name with a class; the qualifier tells them apart.
  registry.Register<UiController>("UiController")
      .Field("StartScreen", &UiController::StartScreen)
      .Field("PlayScreen", &UiController::PlayScreen)
      .Field("LostScreen", &UiController::LostScreen)
      .Field("WonScreen", &UiController::WonScreen)
      .Field("LevelProgressUiPlay", &UiController::LevelProgressUiPlay)
      .Field("LevelProgressUiLost", &UiController::LevelProgressUiLost)
      .Field("TutorialView", &UiController::TutorialView)
      .Field("RateButton", &UiController::RateButton)
      .Field("SettingsButton", &UiController::SettingsButton)
      .Field("InfoText", &UiController::InfoText);
  // gemSpawns is the list of images that the gem burst animates. _staged and _spawnGems get no
  // key, as StartScreen sets them at run time.
  registry.Register<StartScreen>("StartScreen")
      .Field("LeftArrow", &StartScreen::LeftArrow)
      .Field("RightArrow", &StartScreen::RightArrow)
      .Field("TutorialHand", &StartScreen::TutorialHand)
      .Field("Desc", &StartScreen::Desc)
      .Field("Protect", &StartScreen::Protect)
      .Field("GemAmount", &StartScreen::GemAmount)
      .Field("Stage", &StartScreen::Stage)
      .Field("gemSpawns", &StartScreen::gemSpawns);
  registry.Register<LoadingUI>("LoadingUI")
      .Field("L0", &LoadingUI::L0)
      .Field("L1", &LoadingUI::L1)
      .Field("L2", &LoadingUI::L2);
  // The keys repeat their members' spelling exactly, so names with upper-case and lower-case first
  // letters stand side by side.
  registry.Register<WonScreen>("WonScreen")
      .Field("TapToContinueButton", &WonScreen::TapToContinueButton)
      .Field("CelebrationText", &WonScreen::CelebrationText)
      .Field("LevelText", &WonScreen::LevelText)
      .Field("RewardSkinView", &WonScreen::RewardSkinView)
      .Field("skinButton", &WonScreen::skinButton)
      .Field("buttonText", &WonScreen::buttonText)
      .Field("tapToContinueText", &WonScreen::tapToContinueText)
      .Field("RewardViewGroup", &WonScreen::RewardViewGroup)
      .Field("blackBackground", &WonScreen::blackBackground)
      .Field("BonusLevelEndGroup", &WonScreen::BonusLevelEndGroup)
      .Field("multiplyWithRewardedButton", &WonScreen::multiplyWithRewardedButton)
      .Field("buttonExtraGemAmount", &WonScreen::buttonExtraGemAmount)
      .Field("collectedGemText", &WonScreen::collectedGemText);
  // WatchSeconds is a compile-time constant, and the countdown's task handle and the game
  // reference are private run-time state, so none of them is a field.
  registry.Register<LostScreen>("LostScreen")
      .Field("LevelText", &LostScreen::LevelText)
      .Field("WatchVideoButtonRoot", &LostScreen::WatchVideoButtonRoot)
      .Field("WatchVideoButton", &LostScreen::WatchVideoButton)
      .Field("WatchVideoProgress", &LostScreen::WatchVideoProgress)
      .Field("WatchVideoProgressText", &LostScreen::WatchVideoProgressText)
      .Field("RestartButton", &LostScreen::RestartButton)
      .Field("Bg", &LostScreen::Bg);
  // Works on the same registry instance, which it fetches for itself, whereas LevelProgressUI is
  // handed the reference.
  RegisterSettingsComponents();
  LevelProgressUI::Register(registry);
}

}  // namespace pluxo
