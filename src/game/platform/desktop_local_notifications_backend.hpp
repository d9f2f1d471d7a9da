#pragma once

#include <filesystem>
#include <vector>

#include "game/platform/local_notifications_backend.hpp"

namespace pluxo {

// Local notifications on the desktop: the channels and every notification not yet removed
// are kept in one JSON file, rewritten on each change. A notification counts as shown once
// its delivery time has passed. The notifications of an earlier run are read back at
// construction; a file that cannot be read is moved aside to FileName + ".corrupt". A file
// that cannot be written logs an error and the previous list is kept.
class DesktopLocalNotificationsBackend final : public LocalNotificationsBackend {
 public:
  static constexpr const char* FileName = "notifications.json";
  explicit DesktopLocalNotificationsBackend(std::filesystem::path file);

  void Initialize(const std::vector<NotificationChannel>& channels) override;
  bool IsInitialized() const override { return _initialized; }
  void Schedule(const GameNotification& notification, bool reschedule) override;
  void CancelAll() override;
  void DismissAll() override;

 private:
  struct Entry {
    GameNotification notification;
    bool reschedule = false;
  };

  void Load();
  // Writes the state; on success it becomes the current one.
  bool Commit(std::vector<NotificationChannel> channels, std::vector<Entry> entries);
  void KeepOnly(bool delivered);

  std::filesystem::path _file;
  std::vector<NotificationChannel> _channels;
  std::vector<Entry> _entries;
  bool _initialized = false;
};

}  // namespace pluxo
