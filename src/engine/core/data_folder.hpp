#pragma once

#include <filesystem>

namespace engine {

// The per-user folder where the game keeps what survives a restart (preferences, level
// cache files, the log). Chosen, in this order, by the program's command line (`--data-dir DIR`),
// the environment variable PLUXO_DATA_DIR, $XDG_DATA_HOME/pluxo-ball, ~/.local/share/pluxo-ball.
class DataFolder {
 public:
  static constexpr const char* EnvironmentVariable = "PLUXO_DATA_DIR";
  static constexpr const char* FolderName = "pluxo-ball";
  static constexpr const char* LogFileName = "pluxo.log";

  // The folder used when no flag is given.
  static std::filesystem::path DefaultPath();

  // Makes `folder` the data folder, creating it if missing. Returns false with a log line
  // when it cannot be created; the previous folder stays.
  static bool Use(const std::filesystem::path& folder);
  // The folder in use; DefaultPath() until Use succeeds.
  static const std::filesystem::path& Path();

  // Program start-up: uses `chosen` (DefaultPath() when empty) and appends the log to
  // LogFileName there. False (logged) when the folder cannot be created.
  static bool StartUp(const std::filesystem::path& chosen);
};

}  // namespace engine
