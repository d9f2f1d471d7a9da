#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace pluxo {

enum class NotificationStyle { Default, NoSound };
enum class LockScreenVisibility { Public, Private, Secret };

// A group of notifications the player can mute as a whole.
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  bool showsBadge = false;
  bool showLights = false;
  bool enableVibration = false;
  bool highPriority = false;
  NotificationStyle style = NotificationStyle::Default;
  LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Public;
  std::vector<int> vibrationPattern;
};

// One local notification, filled in before it is scheduled.
struct GameNotification {
  std::optional<int> id;
  std::string title;
  std::string body;
  std::string group;
  std::chrono::system_clock::time_point deliveryTime;
  std::string smallIcon;
  std::string largeIcon;
  std::optional<int> badgeNumber;
};

// The device's local-notifications service. A scheduled notification with the id of one
// already scheduled replaces it.
class LocalNotificationsBackend {
 public:
  virtual ~LocalNotificationsBackend() = default;
  virtual void Initialize(const std::vector<NotificationChannel>& channels) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void Schedule(const GameNotification& notification, bool reschedule) = 0;
  // Removes the notifications not delivered yet.
  virtual void CancelAll() = 0;
  // Removes the delivered notifications still on show.
  virtual void DismissAll() = 0;
};

}  // namespace pluxo
