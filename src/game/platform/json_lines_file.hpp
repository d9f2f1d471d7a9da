#pragma once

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
class JsonLinesFile {
 public:
  explicit JsonLinesFile(std::filesystem::path path) : _path(std::move(path)) {}

  bool Append(const nlohmann::ordered_json& record);
  bool AppendText(const std::string& line);
  const std::filesystem::path& path() const { return _path; }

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
  std::mutex _mutex;
  std::filesystem::path _path;
  std::ofstream _out;
  bool _failing = false;
};

}  // namespace pluxo
