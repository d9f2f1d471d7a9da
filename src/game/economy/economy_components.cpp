#include "game/economy/economy_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "engine/tween/tween_json.hpp"
#include "game/economy/new_skin_notification.hpp"
#include "game/economy/player_manager.hpp"
#include "game/economy/reward_skin_view.hpp"
#include "game/economy/skin_manager.hpp"

namespace pluxo {

void RegisterEconomyComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  registry.Register<PlayerManager>("PlayerManager");
  registry.Register<SkinManager>("SkinManager")
      .Field("skinViewContainer", &SkinManager::skinViewContainer)
      .Field("skinsScreen", &SkinManager::skinsScreen)
      .Field("skinNotification", &SkinManager::skinNotification)
      .Field("holeAnimation", &SkinManager::holeAnimation)
      .Field("CloseWindowWhenSelect", &SkinManager::CloseWindowWhenSelect)
      .Field("allSkinsUnlocked", &SkinManager::allSkinsUnlocked)
      .Field("defaultHoleTexture", &SkinManager::defaultHoleTexture)
      .Field("defaultBallSkin", &SkinManager::defaultBallSkin);
  registry.Register<RewardSkinView>("RewardSkinView")
      .Field("ease", &RewardSkinView::ease)
      .Field("backgroundImage", &RewardSkinView::backgroundImage)
      .Field("previewImage", &RewardSkinView::previewImage)
      .Field("risingSuns", &RewardSkinView::risingSuns)
      .Field("glowImage", &RewardSkinView::glowImage);
  registry.Register<NewSkinNotification>("NewSkinNotification").Field("text", &NewSkinNotification::text);
}

}  // namespace pluxo
