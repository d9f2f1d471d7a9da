/*
 * Schedules reminders when the game loses focus and clears them when focus returns. On a loss,
 * each reminder day gets a text and a delivery time and goes through SendNotification to the
 * manager. A gain of focus that comes before the service is initialised only sets
 * waitingForInitialize, and Start then does the clearing. Without a manager, sending and resetting
 * do nothing.
 */
#include "game/notifications/notification_manager.hpp"

#include "game/native/android_version.hpp"

#include <algorithm>
#include <ctime>

#include "engine/core/log.hpp"
#include "game/platform/platform_services.hpp"

namespace pluxo {

namespace {

constexpr int MorningHour = 9;
constexpr int LateHour = 23;

NotificationChannel ReminderChannel() {
  NotificationChannel channel;
  channel.id = NotificationManager::ReminderChannelId;
  channel.name = "Reminder Channel";
  channel.description = "Reminder notifications";
  channel.showsBadge = true;
  channel.showLights = false;
  channel.enableVibration = true;
  channel.highPriority = false;
  channel.style = NotificationStyle::NoSound;
  channel.lockScreenVisibility = LockScreenVisibility::Public;
  return channel;
}

}  // namespace

// The API level is read once here, and the result picks the form of title and body for every
// reminder.
NotificationManager::NotificationManager()
    : templates{{
          {"Pluxo Ball", "Need a Break? Collect some cubes #emoji", "\U0001F44B"},
          {"Ready for a challenge #emoji", "Lots of cubes waiting for you!", "\U0001F60E"},
          {"Long time no see!", "Check out the new things to collect! #emoji", "\U0001F525"},
      }},
      _emoji(KestroNative::AndroidVersion::SDK_INT() >= FirstEmojiApiLevel) {}

void NotificationManager::SendNotification(int id, const std::string& title, const std::string& body,
                                           Clock::time_point deliveryTime, std::optional<int> badgeNumber,
                                           bool reschedule, const std::string& channelId, const std::string& smallIcon,
                                           const std::string& largeIcon) {
  if (!manager) return;
  GameNotification notification = manager->CreateNotification();
  notification.title = title;
  notification.body = body;
  // An empty channel or icon name selects the default; SetReminderNotifications relies on this for
  // both icons.
  notification.group = channelId.empty() ? ReminderChannelId : channelId;
  notification.deliveryTime = deliveryTime;
  notification.smallIcon = smallIcon.empty() ? DefaultSmallIcon : smallIcon;
  notification.largeIcon = largeIcon.empty() ? DefaultLargeIcon : largeIcon;
  notification.id = id;
  if (badgeNumber) notification.badgeNumber = badgeNumber;
  manager->ScheduleNotification(notification, reschedule);
}

NotificationManager::Clock::time_point NotificationManager::CalculateDateAfterDay(int dayAfter) {
  return CalculateDateAfterDay(dayAfter, Clock::now());
}

NotificationManager::Clock::time_point NotificationManager::CalculateDateAfterDay(int dayAfter, Clock::time_point now) {
  // Days are added on the local calendar, so a daylight-saving change keeps the clock time.
  const std::time_t seconds = Clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  local.tm_mday += dayAfter;
  // With -1, mktime works out whether daylight saving applies on the target day. Today's flag
  // would shift the hour across a change.
  local.tm_isdst = -1;
  const std::time_t shifted = std::mktime(&local);  // normalises the date and fills tm_hour
  if (local.tm_hour >= MorningHour && local.tm_hour < LateHour) {
    // Hours 9 to 22 keep their clock time. The difference puts back the part of a second that
    // time_t cannot hold.
    return Clock::from_time_t(shifted) + (now - Clock::from_time_t(seconds));
  }
  // From 23:00 the next morning is on the following date, while hours 0 to 8 are already on the
  // right one. With dayAfter 1, 23:30 on the 3rd gives 9:00 on the 5th, and 02:00 on the 3rd gives
  // 9:00 on the 4th.
  if (local.tm_hour == LateHour) local.tm_mday += 1;
  local.tm_hour = MorningHour;
  local.tm_min = 0;
  local.tm_sec = 0;
  local.tm_isdst = -1;
  return Clock::from_time_t(std::mktime(&local));
}

void NotificationManager::SetReminderNotifications() {
  for (size_t i = 0; i < ReminderDays.size(); ++i) {
    const int day = ReminderDays[i];
    // Once the templates run out, the remaining days repeat the last one.
    const NotificationTemplates& reminder = templates[std::min<size_t>(i, templates.size() - 1)];
    // The id follows from the day, so a given reminder has the same id each time it is scheduled.
    SendNotification(ReminderIdBase + day, reminder.GetTitle(_emoji), reminder.GetBody(_emoji),
                     CalculateDateAfterDay(day), std::nullopt, false, ReminderChannelId, "", "");
  }
}

void NotificationManager::ResetAllNotifications() {
  if (!manager) return;
  manager->CancelAllNotifications();
  manager->DismissAllNotifications();
}

void NotificationManager::Start() {
  if (manager)
    manager->Initialize({ReminderChannel()});
  else
    engine::Log::Warning("[NotificationManager] No notifications manager is set; no reminders will be scheduled");
  // Has to come after Initialize, as it makes up for a reset that was put off until the service
  // was set up.
  if (waitingForInitialize) {
    engine::Log::Info("[NotificationManager] ResetAllNotifications");
    ResetAllNotifications();
    waitingForInitialize = false;
  }
}

void NotificationManager::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) {
    engine::Log::Info("[NotificationManager] SetReminderNotifications");
    SetReminderNotifications();
    return;
  }
  if (manager && manager->Initialized()) {
    engine::Log::Info("[NotificationManager] ResetAllNotifications");
    ResetAllNotifications();
  } else {
    waitingForInitialize = true;
  }
}

}  // namespace pluxo
