/*
 * Keeps scheduled notifications in one JSON file, loaded on construction. Each change builds a new
 * list and hands it to Commit, which writes the whole file before it adopts the list in memory. On
 * loading, a number that does not fit costs one notification, while a broken structure moves the
 * whole file aside. When the file can be neither read nor moved, `_fileKept` stops all writing for
 * this run. Channels are written but not read back; Initialize supplies them.
 */
#include "game/platform/desktop_local_notifications_backend.hpp"

#include <algorithm>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/read_whole_file.hpp"

namespace pluxo {

namespace {

const char* StyleName(NotificationStyle style) { return style == NotificationStyle::NoSound ? "NoSound" : "Default"; }

const char* VisibilityName(LockScreenVisibility visibility) {
  switch (visibility) {
    case LockScreenVisibility::Private:
      return "Private";
    case LockScreenVisibility::Secret:
      return "Secret";
    case LockScreenVisibility::Public:
      break;
  }
  return "Public";
}

// The cast cuts the fraction off: 12.9 seconds after the epoch is stored as 12.
long long UnixSeconds(std::chrono::system_clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

nlohmann::ordered_json ChannelJson(const NotificationChannel& channel) {
  return {{"id", channel.id},
          {"name", channel.name},
          {"description", channel.description},
          {"showsBadge", channel.showsBadge},
          {"showLights", channel.showLights},
          {"enableVibration", channel.enableVibration},
          {"highPriority", channel.highPriority},
          {"style", StyleName(channel.style)},
          {"lockScreenVisibility", VisibilityName(channel.lockScreenVisibility)},
          {"vibrationPattern", channel.vibrationPattern}};
}

nlohmann::ordered_json NotificationJson(const GameNotification& notification, bool reschedule) {
  nlohmann::ordered_json json;
  // A missing id is written as null, not left out, because loading uses at(), which throws when a
  // member is absent.
  json["id"] = notification.id ? nlohmann::ordered_json(*notification.id) : nlohmann::ordered_json();
  json["title"] = notification.title;
  json["body"] = notification.body;
  json["group"] = notification.group;
  json["deliveryTime"] = UnixSeconds(notification.deliveryTime);
  json["smallIcon"] = notification.smallIcon;
  json["largeIcon"] = notification.largeIcon;
  json["badgeNumber"] =
      notification.badgeNumber ? nlohmann::ordered_json(*notification.badgeNumber) : nlohmann::ordered_json();
  json["reschedule"] = reschedule;
  return json;
}

// Writes beside the file and renames over it, so a failed write leaves the old file whole.
bool WriteWhole(const std::filesystem::path& path, const std::string& text) {
  std::error_code error;
  // The result is not tested here; if the folder is missing, opening the temporary file fails
  // below.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  auto temporary = path;
  temporary += ".tmp";
  {
    // The enclosing block closes the stream before the file is renamed.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    out.flush();
    // Output is buffered, so a full disk may show only after the flush. Testing here keeps a
    // cut-off file from replacing the old one.
    if (!out) {
      out.close();
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

// FileName + ".corrupt", or ".corrupt-2", ".corrupt-3", ...: a name no earlier backup has.
std::filesystem::path FreshBackupName(const std::filesystem::path& file) {
  std::error_code error;
  auto aside = file;
  aside += ".corrupt";
  // symlink_status does not follow links, so a dangling link counts as a taken name too. With
  // ".corrupt" and ".corrupt-2" present, the loop tries both and stops at ".corrupt-3".
  for (int n = 2; std::filesystem::symlink_status(aside, error).type() != std::filesystem::file_type::not_found; ++n) {
    aside = file;
    aside += ".corrupt-" + std::to_string(n);
  }
  return aside;
}

// A member of the wrong kind: the file was not written by us.
struct MalformedRecord : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The whole number in `value` when it lies in [min, max]; nothing for a fraction or a number
// out of range, which would be undefined to convert or would change on the next rewrite.
// A value that is no number at all throws, like every other malformed member.
std::optional<long long> WholeNumberIn(const nlohmann::json& value, const char* member, long long min, long long max) {
  if (!value.is_number()) throw MalformedRecord(std::string("\"") + member + "\" is " + value.type_name());
  // Must come before the signed test, which is true for unsigned numbers as well. The comparison
  // precedes the cast because 18446744073709551615 would become -1 and seem to fit. `min` needs no
  // test, as both callers pass a negative one.
  if (value.is_number_unsigned()) {
    const auto number = value.get<unsigned long long>();
    if (number > static_cast<unsigned long long>(max)) return std::nullopt;
    return static_cast<long long>(number);
  }
  // Parsed negative integers arrive here. The parser stores 5.0 as floating point, so it falls
  // through and is refused like 5.5.
  if (value.is_number_integer()) {
    const auto number = value.get<long long>();
    if (number < min || number > max) return std::nullopt;
    return number;
  }
  return std::nullopt;
}

// Notes in `problem` that `member` does not fit its field.
void AddProblem(std::string& problem, const char* member, const nlohmann::json& value, const char* expected) {
  // Problems are joined, so one log line can name several bad numbers of a record.
  if (!problem.empty()) problem += "; ";
  problem += std::string("its \"") + member + "\" " + value.dump() + " is not " + expected;
}

// Reads the optional int `member` of `record` (null is no value).
std::optional<int> OptionalInt(const nlohmann::json& record, const char* member, std::string& problem) {
  const auto& value = record.at(member);
  if (value.is_null()) return std::nullopt;
  // For example, 3000000000 fits a long long but exceeds the int maximum of 2147483647, so it is
  // noted as a problem.
  const auto number = WholeNumberIn(value, member, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (!number) AddProblem(problem, member, value, "a whole number in range");
  // Null and a bad number both return nothing; only `problem` tells them apart.
  return number ? std::optional<int>(static_cast<int>(*number)) : std::nullopt;
}

// The notification in `record`; nothing, with `problem` set, when a number does not fit its field.
std::optional<GameNotification> NotificationFromJson(const nlohmann::json& record, std::string& problem) {
  using std::chrono::seconds;
  using Clock = std::chrono::system_clock;
  GameNotification notification;
  notification.id = OptionalInt(record, "id", problem);
  notification.title = record.at("title").get<std::string>();
  notification.body = record.at("body").get<std::string>();
  notification.group = record.at("group").get<std::string>();
  // Seconds the clock can hold without overflowing its finer ticks.
  const auto& time = record.at("deliveryTime");
  // The cast rounds toward zero, so both limits stay within the clock's range. For a clock
  // counting 64-bit nanoseconds, the upper one is 9223372036.
  const auto delivery =
      WholeNumberIn(time, "deliveryTime", std::chrono::duration_cast<seconds>(Clock::duration::min()).count(),
                    std::chrono::duration_cast<seconds>(Clock::duration::max()).count());
  if (delivery)
    notification.deliveryTime = Clock::time_point(seconds(*delivery));
  else
    AddProblem(problem, "deliveryTime", time, "a whole number of seconds the clock can hold");
  notification.smallIcon = record.at("smallIcon").get<std::string>();
  notification.largeIcon = record.at("largeIcon").get<std::string>();
  notification.badgeNumber = OptionalInt(record, "badgeNumber", problem);
  // Tested only after every member is read, so a missing or mistyped member still throws, even
  // when a number has already failed.
  if (!problem.empty()) return std::nullopt;
  return notification;
}

}  // namespace

DesktopLocalNotificationsBackend::DesktopLocalNotificationsBackend(std::filesystem::path file)
    : _file(std::move(file)) {
  Load();
}

void DesktopLocalNotificationsBackend::Load() {
  std::error_code error;
  // No file yet is the normal first run and leaves the list empty.
  if (!std::filesystem::is_regular_file(_file, error)) return;
  std::string readError;
  const auto text = engine::ReadWholeFile(_file, readError);
  if (!text) {
    // Unreadable is not corrupt: the notifications may still be there for a later run.
    _fileKept = true;
    engine::Log::Error("[Notifications] Could not read " + _file.string() + " (" + readError +
                       "); it is left as it is and this run keeps its notifications in memory only");
    return;
  }
  // Filled apart from `_entries`, so an error halfway through does not leave part of the file
  // loaded.
  std::vector<Entry> entries;
  try {
    const auto json = nlohmann::json::parse(*text);
    for (const auto& record : json.at("notifications")) {
      std::string problem;
      auto notification = NotificationFromJson(record, problem);
      // Read for a dropped record too; if it is absent or not a boolean, the whole file counts as
      // malformed.
      const bool reschedule = record.at("reschedule").get<bool>();
      if (notification)
        entries.push_back({std::move(*notification), reschedule});
      else
        engine::Log::Error("[Notifications] Dropped a notification of " + _file.string() + ": " + problem);
    }
  } catch (const nlohmann::json::exception& e) {
    MoveAside(e.what());
    return;
  } catch (const MalformedRecord& e) {
    MoveAside(e.what());
    return;
  }
  _entries = std::move(entries);
}

// The rename preserves the content and frees the name for the next Commit. If it fails,
// `_fileKept` prevents that Commit from overwriting the file.
void DesktopLocalNotificationsBackend::MoveAside(const std::string& problem) {
  const auto aside = FreshBackupName(_file);
  std::error_code error;
  std::filesystem::rename(_file, aside, error);
  if (error) {
    _fileKept = true;
    engine::Log::Error("[Notifications] Could not read " + _file.string() + " (" + problem + ") nor move it aside (" +
                       error.message() + "); it is left as it is and this run keeps its notifications in memory only");
    return;
  }
  engine::Log::Error("[Notifications] Could not read " + _file.string() + " (" + problem + "); moved aside to " +
                     aside.string());
}

void DesktopLocalNotificationsBackend::Initialize(const std::vector<NotificationChannel>& channels) {
  // Passes the loaded entries on, so they outlast initialisation. After a failed write
  // `_initialized` is unchanged and the call can be repeated.
  if (Commit(channels, _entries)) _initialized = true;
}

void DesktopLocalNotificationsBackend::Schedule(const GameNotification& notification, bool reschedule) {
  auto entries = _entries;
  if (notification.id) {
    // An id stands for one notification, so scheduling it again replaces the earlier entry.
    // Entries without an id are not matched and add up.
    std::erase_if(entries, [&](const Entry& entry) { return entry.notification.id == notification.id; });
  }
  entries.push_back({notification, reschedule});
  // The result is not passed on; after a failed write the new entry is gone and the log is the
  // only sign.
  Commit(_channels, std::move(entries));
}

// Removes what is still to come and keeps what was delivered; DismissAll does the reverse.
void DesktopLocalNotificationsBackend::CancelAll() { KeepOnly(true); }

void DesktopLocalNotificationsBackend::DismissAll() { KeepOnly(false); }

void DesktopLocalNotificationsBackend::KeepOnly(bool delivered) {
  // Read once, so all entries are judged against the same moment.
  const auto now = std::chrono::system_clock::now();
  auto entries = _entries;
  // With now at 100, an entry due at 90 counts as delivered and one due at 150 does not: `true`
  // erases the second, `false` the first. An entry due exactly now counts as delivered.
  std::erase_if(entries, [&](const Entry& entry) { return (entry.notification.deliveryTime <= now) != delivered; });
  Commit(_channels, std::move(entries));
}

bool DesktopLocalNotificationsBackend::Commit(std::vector<NotificationChannel> channels, std::vector<Entry> entries) {
  nlohmann::ordered_json json;
  json["channels"] = nlohmann::ordered_json::array();
  for (const auto& channel : channels) json["channels"].push_back(ChannelJson(channel));
  json["notifications"] = nlohmann::ordered_json::array();
  for (const auto& entry : entries)
    json["notifications"].push_back(NotificationJson(entry.notification, entry.reschedule));
  // With `_fileKept` set, the write is skipped and the change still succeeds in memory. Otherwise
  // a failed write returns before the members change, so memory and file both keep the old state.
  if (!_fileKept && !WriteWhole(_file, json.dump(2) + "\n")) {
    engine::Log::Error("[Notifications] Could not write " + _file.string() + "; the previous notifications are kept");
    return false;
  }
  _channels = std::move(channels);
  _entries = std::move(entries);
  return true;
}

}  // namespace pluxo
