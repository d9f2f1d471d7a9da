/*
 * Writes records as lines to an append-only file and keeps count of its bytes to know when to
 * start a new one. Append turns JSON into a line and hands it to AppendText, which holds the mutex
 * while it opens, moves aside, writes and flushes. A failed write closes the stream, so the next
 * record tries a fresh open.
 */
#include "game/platform/json_lines_file.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace pluxo {

bool JsonLinesFile::Append(const nlohmann::ordered_json& record) {
  // Invalid UTF-8 is replaced instead of making dump throw, and line breaks inside strings are
  // escaped, so a record stays on one line.
  return AppendText(record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

std::filesystem::path JsonLinesFile::OlderPath() const {
  std::filesystem::path older = _path;
  // "events.jsonl" becomes "events.old.jsonl" in the same folder.
  older.replace_filename(_path.stem().string() + ".old" + _path.extension().string());
  return older;
}

void JsonLinesFile::Open() {
  std::error_code ec;
  if (_path.has_parent_path()) std::filesystem::create_directories(_path.parent_path(), ec);
  _out.open(_path, std::ios::app | std::ios::binary);
  // Records from earlier runs count towards the limit too; an unreadable size counts as 0.
  const std::uintmax_t size = std::filesystem::file_size(_path, ec);
  _bytes = ec ? 0 : size;
}

std::string JsonLinesFile::MoveAside() {
  _out.close();
  _out.clear();
  std::error_code ec;
  std::filesystem::rename(_path, OlderPath(), ec);
  Open();
  if (!ec) return {};
  // A file that cannot be moved grows on: its records matter more than its size.
  _moveFailed = true;
  return "[JsonLinesFile] Cannot move " + _path.string() + " aside (" + ec.message() + "); it grows past " +
         std::to_string(_mostBytes) + " bytes";
}

bool JsonLinesFile::AppendText(const std::string& line) {
  std::unique_lock lock(_mutex);
  if (!_out.is_open()) Open();
  std::string moveError;
  // With a limit of 100 and 90 bytes written, a line of 9 plus its newline fits exactly, and one
  // of 10 moves the file first. An empty file is not moved, so a line longer than the limit is
  // still written. After one failed move no other is tried by this object.
  if (_out.is_open() && _bytes > 0 && _bytes + line.size() + 1 > _mostBytes && !_moveFailed) moveError = MoveAside();
  if (_out.is_open()) {
    _out << line << '\n';
    _out.flush();
    _bytes += line.size() + 1;
  }
  const bool ok = _out.is_open() && _out.good();
  if (!ok) {
    _out.close();
    _out.clear();
  }
  // Only the first failure of a streak is reported; a successful write ends the streak.
  const bool report = !ok && !_failing;
  _failing = !ok;
  // Logged unlocked: the log's listeners may write to this very file.
  lock.unlock();
  if (!moveError.empty()) engine::Log::Error(moveError);
  if (report)
    engine::Log::Error("[JsonLinesFile] Cannot write " + _path.string() + "; records are dropped until it can");
  return ok;
}

bool JsonLinesFile::CanAppend(const std::filesystem::path& path) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // Append mode leaves existing content alone, but creates the file when it is missing.
  std::ofstream probe(path, std::ios::app | std::ios::binary);
  return probe.is_open();
}

std::string JsonLinesFile::UtcTimestamp() {
  std::string text;
  AppendUtcTimestamp(text);
  return text;
}

void JsonLinesFile::AppendUtcTimestamp(std::string& out) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  out += buffer;
}

void JsonLinesFile::AppendJsonString(std::string& out, std::string_view text) {
  // Bytes of 0x80 and above fail this test whether char is signed or not, so UTF-8 text takes the
  // slower path through the JSON library.
  const bool plain =
      std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
  if (!plain) {
    out += nlohmann::ordered_json(std::string(text))
               .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return;
  }
  out += '"';
  out += text;
  out += '"';
}

}  // namespace pluxo
