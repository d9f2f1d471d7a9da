#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace pluxo {

// Appends one line per record to a file, opened on first use (its folder is created). Each
// line is flushed at once, so a reader sees it while the game runs. A file that cannot be
// written logs one error line per failure streak; the record is dropped.
//
// The file stays under `mostBytes`: a line that would take it past moves it aside to
// OlderPath() (replacing the one there) and starts a new file, so the latest records are kept
// in at most twice that. A game that plays for months must not fill the player's storage, nor
// make every save of the data folder copy an ever longer file.
class JsonLinesFile {
 public:
  static constexpr std::uintmax_t DefaultMostBytes = 1024 * 1024;

  explicit JsonLinesFile(std::filesystem::path path, std::uintmax_t mostBytes = DefaultMostBytes)
      : _path(std::move(path)), _mostBytes(mostBytes) {}

  bool Append(const nlohmann::ordered_json& record);
  bool AppendText(const std::string& line);
  const std::filesystem::path& path() const { return _path; }
  // Where the records before the latest file went: "name.old.ext" beside it.
  std::filesystem::path OlderPath() const;

  // True when the file can be opened for appending (its folder is created when missing).
  static bool CanAppend(const std::filesystem::path& path);
  // The current time as "YYYY-MM-DDTHH:MM:SS.mmmZ".
  static std::string UtcTimestamp();
  // Appends the current time as UtcTimestamp() gives it.
  static void AppendUtcTimestamp(std::string& out);
  // Appends `text` as a JSON string, written as Append writes one: a line assembled by hand
  // reads the same. Printable ASCII is copied as it is, with no allocation beyond `out`'s own.
  static void AppendJsonString(std::string& out, std::string_view text);

 private:
  void Open();
  // Starts a new file after moving this one aside; the error line to log when it could not.
  std::string MoveAside();

  std::mutex _mutex;
  std::filesystem::path _path;
  std::uintmax_t _mostBytes;
  std::uintmax_t _bytes = 0;  // in the open file
  std::ofstream _out;
  bool _failing = false;
  bool _moveFailed = false;
};

}  // namespace pluxo
