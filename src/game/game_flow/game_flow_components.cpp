/*
 * Binds the scene-set fields of GameController to string keys in the component registry, so that a
 * scene or template can fill them by name. The references, such as Level and Settings, are
 * registered the same way as the plain values.
 */
#include "game/game_flow/game_flow_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "game/economy/player_manager.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/level/level.hpp"
#include "game/level/level_creator.hpp"
#include "game/ui/color_controller.hpp"
#include "game/ui/loading_ui.hpp"
#include "game/ui/settings_controller.hpp"

namespace pluxo {

void RegisterGameFlowComponents() {
  // Ads, Ab and rewardType have no entry here, so this registration gives scene data no key for
  // them. A new scene-set member needs its own Field line.
  engine::ComponentRegistry::Instance()
      .Register<GameController>("GameController")
      .Field("BonusLevelInterval", &GameController::BonusLevelInterval)
      .Field("ContinueBonusLevelAfterKill", &GameController::ContinueBonusLevelAfterKill)
      .Field("CameraGo", &GameController::CameraGo)
      .Field("LevelCreator", &GameController::LevelCreator)
      .Field("ColorController", &GameController::ColorController)
      .Field("Level", &GameController::Level)
      .Field("Settings", &GameController::Settings)
      .Field("LoadingUI", &GameController::LoadingUI)
      .Field("PlayerManager", &GameController::PlayerManager)
      .Field("SecondLight", &GameController::SecondLight);
}

}  // namespace pluxo
