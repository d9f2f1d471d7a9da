#include "game/economy/economy_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "game/economy/player_manager.hpp"
#include "game/economy/reward_skin_view.hpp"
#include "game/economy/skin_manager.hpp"

namespace pluxo {

void RegisterEconomyComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  registry.Register<PlayerManager>("PlayerManager");
  registry.Register<SkinManager>("SkinManager");
  registry.Register<RewardSkinView>("RewardSkinView");
}

}  // namespace pluxo
