/*
 * Gathers the registration functions of the engine and of the game's folders into one call.
 * StartGameScene makes that call before it instantiates the game template, so the types are known
 * by the time the template's objects are built.
 */
#include "game/game_scene/game_scene_components.hpp"

#include "engine/physics/register_physics_components.hpp"
#include "engine/render/register_render_components.hpp"
#include "engine/ui/ui_components.hpp"
#include "game/ads/ads_components.hpp"
#include "game/analytics/analytics_components.hpp"
#include "game/black_hole/black_hole_components.hpp"
#include "game/bootstrap/bootstrap_components.hpp"
#include "game/character/character_components.hpp"
#include "game/devtools/device_log_ui.hpp"
#include "game/devtools/recorder/recorder_components.hpp"
#include "game/economy/economy_components.hpp"
#include "game/game_flow/game_flow_components.hpp"
#include "game/level/level_authoring_components.hpp"
#include "game/level/level_bit_pool.hpp"
#include "game/level/level_components.hpp"
#include "game/notifications/notifications_components.hpp"
#include "game/ui/screen_components.hpp"

namespace pluxo {

// The engine's types go first, then the game's. A new group of components that the game scene uses
// needs its call here, because StartGameScene registers component types through this function
// alone.
void RegisterGameSceneComponents() {
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterUiComponents();
  RegisterGameFlowComponents();
  RegisterEconomyComponents();
  RegisterScreenComponents();
  RegisterAnalyticsComponents();
  RegisterAdsComponents();
  RegisterBootstrapComponents();
  RegisterNotificationsComponents();
  RegisterLevelComponents();
  RegisterLevelAuthoringComponents();
  RegisterLevelBitPool();
  RegisterBlackHoleComponents();
  RegisterCharacterComponents();
  RegisterDeviceLogUI();
  RegisterRecorderComponents();
}

}  // namespace pluxo
