/*
 * Declares a component without data members through which scene code sets up, schedules and clears
 * local notifications.
 */
#pragma once

#include <vector>

#include "engine/scene/component.hpp"
#include "game/platform/local_notifications_backend.hpp"

namespace pluxo {

// The scene's handle on the device's local-notifications service.
class GameNotificationsManager : public engine::Component {
 public:
  void Initialize(const std::vector<NotificationChannel>& channels);
  bool Initialized() const;
  // The caller fills in this default value; nothing is scheduled until it goes to
  // ScheduleNotification.
  GameNotification CreateNotification() const { return {}; }
  void ScheduleNotification(const GameNotification& notification, bool reschedule);
  void CancelAllNotifications();
  void DismissAllNotifications();
};

}  // namespace pluxo
