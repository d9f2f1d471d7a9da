/*
 * Makes the economy classes known to the component registry, pairing each type name with its class
 * and each exposed member with a string. Field entries expose data members and Action entries
 * expose methods, both through chained calls on the entry that Register returns. The compiler
 * checks the member pointers but not the strings, so renaming a member in code leaves its
 * registered name unchanged, and changing a string changes the name the registry knows.
 */
#include "game/economy/economy_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "engine/tween/tween_json.hpp"
#include "engine/ui/sprite_json.hpp"
#include "game/economy/new_skin_notification.hpp"
#include "game/economy/player_manager.hpp"
#include "game/economy/reward_skin_view.hpp"
#include "game/economy/skin_data_view.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/economy/skin_screen_button.hpp"
#include "game/economy/skin_screen_view.hpp"
#include "game/economy/skin_unlock_screen_view.hpp"

namespace pluxo {

void RegisterEconomyComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  // No fields are exposed, so a wallet starts from its class defaults: nothing collected,
  // multiplier 1 and a level maximum of 1200.
  registry.Register<PlayerManager>("PlayerManager");
  registry.Register<SkinManager>("SkinManager")
      .Field("skinViewContainer", &SkinManager::skinViewContainer)
      .Field("skinsScreen", &SkinManager::skinsScreen)
      .Field("skinNotification", &SkinManager::skinNotification)
      .Field("holeAnimation", &SkinManager::holeAnimation)
      .Field("CloseWindowWhenSelect", &SkinManager::CloseWindowWhenSelect)
      .Field("allSkinsUnlocked", &SkinManager::allSkinsUnlocked)
      .Field("defaultHoleTexture", &SkinManager::defaultHoleTexture)
      .Field("defaultBallSkin", &SkinManager::defaultBallSkin)
      .Action("OnClickSkinsButton", &SkinManager::OnClickSkinsButton);
  registry.Register<RewardSkinView>("RewardSkinView")
      .Field("ease", &RewardSkinView::ease)
      .Field("backgroundImage", &RewardSkinView::backgroundImage)
      .Field("previewImage", &RewardSkinView::previewImage)
      .Field("risingSuns", &RewardSkinView::risingSuns)
      .Field("glowImage", &RewardSkinView::glowImage);
  // The count itself is not exposed; it starts at 0 and is meant to change through
  // SetNewSkinCount, which also refreshes the badge.
  registry.Register<NewSkinNotification>("NewSkinNotification").Field("text", &NewSkinNotification::text);
  // The two buttons are exposed as fields and their click handlers separately as actions, so
  // registering one does not connect it to the other.
  registry.Register<SkinScreenView>("SkinScreenView")
      .Field("skinsButton", &SkinScreenView::skinsButton)
      .Field("holeButton", &SkinScreenView::holeButton)
      .Field("grid", &SkinScreenView::grid)
      .Field("gemAmount", &SkinScreenView::gemAmount)
      .Field("scaledFrames", &SkinScreenView::scaledFrames)
      .Field("scaledWidgets", &SkinScreenView::scaledWidgets)
      .Action("OnSkinsButtonClicked", &SkinScreenView::OnSkinsButtonClicked)
      .Action("OnHoleButtonClicked", &SkinScreenView::OnHoleButtonClicked)
      .Action("Close", &SkinScreenView::Close);
  registry.Register<SkinDataView>("SkinDataView")
      .Field("backgroundImage", &SkinDataView::backgroundImage)
      .Field("lockImage", &SkinDataView::lockImage)
      .Field("previewImage", &SkinDataView::previewImage)
      .Field("infoText", &SkinDataView::infoText)
      .Field("yellowPanel", &SkinDataView::yellowPanel)
      .Field("greenPanel", &SkinDataView::greenPanel);
  // This entry and the next expose a click handler only, with no data members to fill.
  registry.Register<SkinUnlockScreenView>("SkinUnlockScreenView").Action("OnClick", &SkinUnlockScreenView::OnClick);
  registry.Register<SkinScreenButton>("SkinScreenButton").Action("OnClick", &SkinScreenButton::OnClick);
}

}  // namespace pluxo
