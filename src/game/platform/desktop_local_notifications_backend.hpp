#pragma once

#include <filesystem>
#include <vector>

#include "game/platform/local_notifications_backend.hpp"

namespace pluxo {

// Local notifications on the desktop: the channels and every notification not yet removed
// are kept in one JSON file, rewritten on each change. A notification counts as shown once
// its delivery time has passed. The notifications of an earlier run are read back at
// construction. A corrupt file is moved aside to FileName + ".corrupt" (or ".corrupt-2", ...,
// never over an earlier backup); a file that cannot be read, or moved aside, is left as it is
// and the run keeps its notifications in memory only. A file that cannot be written logs an
// error and the previous list is kept.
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
  void MoveAside(const std::string& problem);
  // Writes the state; on success it becomes the current one.
  bool Commit(std::vector<NotificationChannel> channels, std::vector<Entry> entries);
  void KeepOnly(bool delivered);

  std::filesystem::path _file;
  std::vector<NotificationChannel> _channels;
  std::vector<Entry> _entries;
  bool _initialized = false;
  // The file could not be read or moved aside: nothing is written over it in this run.
  bool _fileKept = false;
};

}  // namespace pluxo
