#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/level/level_meta.hpp"

namespace pluxo {

// The cache file of one generated level: "LastLevelMeta_" + the level number in the data
// folder, holding one `LevelMeta` as JSON marked {"Record": "LevelMeta"}. The file name is
// made from the number alone, so nothing else can steer where it lives.
class LevelCacheFile {
 public:
  static constexpr const char* RecordKind = "LevelMeta";

  static std::filesystem::path PathFor(const std::filesystem::path& dataFolder, int level);

  // The record in `text`, or nothing with `error` saying why (empty, not JSON, another
  // record kind, a member of the wrong shape).
  static std::optional<LevelMeta> Parse(std::string_view text, std::string& error);
  static std::string Serialize(const LevelMeta& meta);

  // Reads the file; nothing with `error` set when it cannot be read or parsed. A missing
  // file is reported through `exists` and is not an error.
  static std::optional<LevelMeta> Read(const std::filesystem::path& file, bool& exists, std::string& error);

  // Writes atomically: a temporary file in the same folder, flushed to disk, then renamed
  // over `file`, so a crash leaves the old file or the new one, never half a record.
  // The folder is created when missing. False with `error` set on failure. After a write,
  // temporary files that earlier writes killed before their rename left behind are removed.
  static bool Write(const std::filesystem::path& file, const LevelMeta& meta, std::string& error);
};

}  // namespace pluxo
