/*
 * Stores one generated level per file as tagged JSON and reads it back. Write serializes the
 * record, replaces the file atomically and then sweeps old temporaries from the folder; Read loads
 * the text and passes it to Parse, which checks the tag before converting. Failures come back as
 * an empty result or false plus an error text.
 */
#include "game/level/level_cache_file.hpp"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/read_whole_file.hpp"
#include "game/level/level_records_json.hpp"
#include "game/platform/atomic_file_write.hpp"

namespace pluxo {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view FilePrefix = "LastLevelMeta_";
constexpr std::string_view TemporarySuffix = ".tmp";

// "LastLevelMeta_" + a level number + ".tmp".
bool IsTemporaryName(std::string_view name) {
  if (!name.starts_with(FilePrefix) || !name.ends_with(TemporarySuffix)) return false;
  // The prefix ends in '_' and the suffix starts with '.', so they cannot overlap and the length
  // never goes below zero. "LastLevelMeta_-12.tmp" has 21 characters, which leaves 21 - 14 - 4 = 3
  // for "-12"; the sign is dropped next because bonus levels have negative numbers.
  std::string_view number = name.substr(FilePrefix.size(), name.size() - FilePrefix.size() - TemporarySuffix.size());
  if (number.starts_with('-')) number.remove_prefix(1);
  return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Removes the temporary files a write killed before its rename left in `folder`. One written
// in the last minute may belong to a write still under way in another process, and stays.
void RemoveStaleTemporaries(const fs::path& folder) {
  const auto staleBefore = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  std::error_code ec;
  // A bare file name has an empty parent path, which stands for the current folder. The error-code
  // overloads end the loop on a failure instead of throwing.
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const fs::path& path = it->path();
    std::error_code entryError;
    // symlink_status does not follow links, so a link with a matching name stays. The entryError
    // test comes last because a failed last_write_time returns the minimum time, which would
    // otherwise look stale.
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
  // The last argument turns exceptions off, so bad syntax yields a discarded value to test for.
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
  // Conversion can still throw on a missing or mistyped member, and that becomes an error text
  // here.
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
  // The temporary file WriteFileAtomically uses is the one RemoveStaleTemporaries looks for.
  if (!WriteFileAtomically(file, Serialize(meta), error)) return false;
  // Runs only after a successful write, and its outcome does not change the result.
  RemoveStaleTemporaries(file.parent_path());
  return true;
}

}  // namespace pluxo
