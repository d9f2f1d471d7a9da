#pragma once

#include "game/platform/local_notifications_backend.hpp"

namespace pluxo {

// Local notifications for a platform that cannot show them (a browser): each call is one log
// line and nothing is kept or shown.
class LogOnlyNotificationsBackend final : public LocalNotificationsBackend {
 public:
  void Initialize(const std::vector<NotificationChannel>& channels) override;
  bool IsInitialized() const override { return _initialized; }
  void Schedule(const GameNotification& notification, bool reschedule) override;
  void CancelAll() override;
  void DismissAll() override;

 private:
  bool _initialized = false;
};

}  // namespace pluxo
