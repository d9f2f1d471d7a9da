#include "game/level/level_cache_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/read_whole_file.hpp"
#include "game/level/level_records_json.hpp"

namespace pluxo {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

constexpr std::string_view FilePrefix = "LastLevelMeta_";
constexpr std::string_view TemporarySuffix = ".tmp";

// "LastLevelMeta_" + a level number + ".tmp".
bool IsTemporaryName(std::string_view name) {
  if (!name.starts_with(FilePrefix) || !name.ends_with(TemporarySuffix)) return false;
  std::string_view number = name.substr(FilePrefix.size(), name.size() - FilePrefix.size() - TemporarySuffix.size());
  if (number.starts_with('-')) number.remove_prefix(1);
  return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Removes the temporary files a write killed before its rename left in `folder`. One written
// in the last minute may belong to a write still under way in another process, and stays.
void RemoveStaleTemporaries(const fs::path& folder) {
  const auto staleBefore = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const fs::path& path = it->path();
    std::error_code entryError;
    if (!IsTemporaryName(path.filename().string()) || it->symlink_status(entryError).type() != fs::file_type::regular ||
        it->last_write_time(entryError) >= staleBefore || entryError)
      continue;
    if (fs::remove(path, entryError))
      engine::Log::Info("[LevelCache] Removed " + path.string() + ", left by an interrupted write");
  }
}

}  // namespace

fs::path LevelCacheFile::PathFor(const fs::path& dataFolder, int level) {
  return dataFolder / (std::string(FilePrefix) + std::to_string(level));
}

std::optional<LevelMeta> LevelCacheFile::Parse(std::string_view text, std::string& error) {
  if (text.empty()) {
    error = "the file is empty";
    return std::nullopt;
  }
  nlohmann::json data = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (data.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  auto kind = data.is_object() ? data.find("Record") : data.end();
  if (kind == data.end() || !kind->is_string() || kind->get<std::string>() != RecordKind) {
    error = "holds a record of another kind, not a LevelMeta";
    return std::nullopt;
  }
  try {
    return data.get<LevelMeta>();
  } catch (const nlohmann::json::exception& e) {
    error = "malformed LevelMeta: " + JsonErrorText(e);
    return std::nullopt;
  }
}

std::string LevelCacheFile::Serialize(const LevelMeta& meta) {
  nlohmann::json j = meta;
  j["Record"] = RecordKind;
  return j.dump() + "\n";
}

std::optional<LevelMeta> LevelCacheFile::Read(const fs::path& file, bool& exists, std::string& error) {
  std::error_code ec;
  exists = fs::exists(file, ec);
  if (!exists) return std::nullopt;
  if (!fs::is_regular_file(file, ec)) {
    error = "not a regular file";
    return std::nullopt;
  }
  std::optional<std::string> text = engine::ReadWholeFile(file, error);
  if (!text) return std::nullopt;
  return Parse(*text, error);
}

bool LevelCacheFile::Write(const fs::path& file, const LevelMeta& meta, std::string& error) {
  const fs::path folder = file.parent_path();
  std::error_code ec;
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) {
      error = "cannot create the folder " + folder.string() + ": " + ec.message();
      return false;
    }
  }
  const fs::path temp = file.string() + std::string(TemporarySuffix);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = ErrnoText("cannot create " + temp.string());
    return false;
  }
  const std::string data = Serialize(meta);
  bool ok = WriteAll(fd, data);
  if (!ok) error = ErrnoText("cannot write " + temp.string());
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = ErrnoText("cannot flush " + temp.string());
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = ErrnoText("cannot close " + temp.string());
  }
  if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
    ok = false;
    error = ErrnoText("cannot rename " + temp.string() + " to " + file.string());
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  RemoveStaleTemporaries(folder);
  return true;
}

}  // namespace pluxo
