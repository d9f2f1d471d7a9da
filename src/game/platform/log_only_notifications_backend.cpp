/*
 * Reports each notification request as a log line and passes nothing on to a device. Initialize
 * sets the one piece of state, the flag IsInitialized reads; the other calls do not check it, so
 * they log before it too.
 */
#include "game/platform/log_only_notifications_backend.hpp"

#include <cstdio>
#include <ctime>

#include "engine/core/log.hpp"

namespace pluxo {

namespace {

// "YYYY-MM-DDTHH:MM:SSZ".
std::string UtcText(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  // gmtime_r gives null when the year does not fit its result, so an extreme delivery time is
  // logged in words.
  if (!gmtime_r(&seconds, &utc)) return "an unknown time";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return buffer;
}

}  // namespace

void LogOnlyNotificationsBackend::Initialize(const std::vector<NotificationChannel>& channels) {
  std::string names;
  // The separator goes before each name but the first: ids "a" and "b" give "a, b". With no
  // channels the bracketed list is left out of the line.
  for (const auto& channel : channels) names += (names.empty() ? "" : ", ") + channel.id;
  engine::Log::Info("[Notifications] Initialised with " + std::to_string(channels.size()) + " channel(s)" +
                    (names.empty() ? "" : " (" + names + ")") + "; notifications are logged only");
  _initialized = true;
}

void LogOnlyNotificationsBackend::Schedule(const GameNotification& notification, bool reschedule) {
  engine::Log::Info(
      "[Notifications] Scheduled " +
      (notification.id ? "notification " + std::to_string(*notification.id) : std::string("a notification")) + " \"" +
      notification.title + "\" for " + UtcText(notification.deliveryTime) +
      (reschedule ? ", with the reschedule flag" : "") + "; logged only");
}

void LogOnlyNotificationsBackend::CancelAll() {
  engine::Log::Info("[Notifications] Cancelled the notifications not delivered yet; logged only");
}

void LogOnlyNotificationsBackend::DismissAll() {
  engine::Log::Info("[Notifications] Dismissed the delivered notifications; logged only");
}

}  // namespace pluxo
