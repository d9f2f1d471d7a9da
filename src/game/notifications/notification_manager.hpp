#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "game/notifications/game_notifications_manager.hpp"
#include "game/notifications/notification_templates.hpp"

namespace pluxo {

// Schedules reminders for the days after the player leaves and clears them on return.
class NotificationManager : public engine::Component {
 public:
  using Clock = std::chrono::system_clock;

  static constexpr const char* ReminderChannelId = "reminder_channel";
  static constexpr const char* DefaultSmallIcon = "iconsmall";
  static constexpr const char* DefaultLargeIcon = "iconlarge";
  static constexpr std::array<int, 6> ReminderDays = {1, 3, 7, 14, 28, 35};
  static constexpr int ReminderIdBase = 1000;
  // Emoji show from this OS API level on.
  static constexpr int FirstEmojiApiLevel = 26;

  NotificationManager();

  std::array<NotificationTemplates, 3> templates;
  engine::Ref<GameNotificationsManager> manager;
  bool waitingForInitialize = false;

  void SendNotification(int id, const std::string& title, const std::string& body, Clock::time_point deliveryTime,
                        std::optional<int> badgeNumber, bool reschedule, const std::string& channelId,
                        const std::string& smallIcon, const std::string& largeIcon);
  static Clock::time_point CalculateDateAfterDay(int dayAfter);
  // The same from a given moment instead of now.
  static Clock::time_point CalculateDateAfterDay(int dayAfter, Clock::time_point now);
  void SetReminderNotifications();
  void ResetAllNotifications();

  bool emoji() const { return _emoji; }

  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;

 private:
  bool _emoji = false;
};

}  // namespace pluxo
