#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "game/devtools/recorder/pluxo_editor_level_input.hpp"

namespace pluxo {

// A recording as it is kept on disk: the input, and where a replay has to begin to meet it step
// for step (the physics step the level started at, counted from the scene's start, and the
// level), with the seed of the run when it was seeded. JSON:
//   {"Level": 4, "StartStep": 251, "Seed": 1,
//    "Inputs": [{"Mouse": [x, y, 0], "IsMouseDown": true, "IsMouse": true}, ...]}
struct RecordingFile {
  int Level = 0;
  uint64_t StartStep = 0;
  std::optional<uint32_t> Seed;
  PluxoEditorLevelInput Input;

  // `path` as given by the user: a relative path is taken inside the data folder.
  static std::filesystem::path Resolve(const std::filesystem::path& path);

  // Empty with `error` set when the file is missing, unreadable or not a recording.
  static std::optional<RecordingFile> Read(const std::filesystem::path& file, std::string& error);
  static std::optional<RecordingFile> Parse(const std::string& text, std::string& error);
  // One entry a line, so that two recordings compare line by line.
  std::string Serialize() const;
  // Written whole or not at all; false with `error` set.
  bool Write(const std::filesystem::path& file, std::string& error) const;
};

}  // namespace pluxo
