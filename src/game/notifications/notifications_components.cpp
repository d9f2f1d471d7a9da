/*
 * Enters the two reminder components in the engine's registry under the names that templates use
 * for them.
 */
#include "game/notifications/notifications_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "game/notifications/game_notifications_manager.hpp"
#include "game/notifications/notification_manager.hpp"

namespace pluxo {

void RegisterNotificationsComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  registry.Register<GameNotificationsManager>("GameNotificationsManager");
  // Of the manager's members, these two are bound as fields here; `templates` is not.
  registry.Register<NotificationManager>("NotificationManager")
      .Field("manager", &NotificationManager::manager)
      .Field("waitingForInitialize", &NotificationManager::waitingForInitialize);
}

}  // namespace pluxo
