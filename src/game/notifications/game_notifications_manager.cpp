/*
 * Forwards each call to the platform's notifications service, which is fetched anew every time, so
 * the component keeps no state of its own. Initialized therefore reports the state of the service
 * and not of this component.
 */
#include "game/notifications/game_notifications_manager.hpp"

#include "game/platform/platform_services.hpp"

namespace pluxo {

void GameNotificationsManager::Initialize(const std::vector<NotificationChannel>& channels) {
  PlatformServices::Notifications().Initialize(channels);
}

bool GameNotificationsManager::Initialized() const { return PlatformServices::Notifications().IsInitialized(); }

void GameNotificationsManager::ScheduleNotification(const GameNotification& notification, bool reschedule) {
  PlatformServices::Notifications().Schedule(notification, reschedule);
}

void GameNotificationsManager::CancelAllNotifications() { PlatformServices::Notifications().CancelAll(); }

void GameNotificationsManager::DismissAllNotifications() { PlatformServices::Notifications().DismissAll(); }

}  // namespace pluxo
