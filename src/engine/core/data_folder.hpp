#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The per-user folder where the game keeps what survives a restart (preferences, level
// cache files, the log). Chosen, in this order, by `--data-dir DIR` on the command line,
// the environment variable PLUXO_DATA_DIR, $XDG_DATA_HOME/pluxo-ball, ~/.local/share/pluxo-ball.
class DataFolder {
 public:
  static constexpr const char* Flag = "--data-dir";
  static constexpr const char* EnvironmentVariable = "PLUXO_DATA_DIR";
  static constexpr const char* FolderName = "pluxo-ball";
  static constexpr const char* LogFileName = "pluxo.log";

  struct FlagResult {
    bool present = false;  // the flag was given
    bool valid = true;     // false when it had no folder after it
    std::filesystem::path folder;
  };
  // Takes every "--data-dir DIR" and "--data-dir=DIR" out of `args`; the last one wins.
  static FlagResult TakeFlag(std::vector<std::string>& args);

  // The folder used when no flag is given.
  static std::filesystem::path DefaultPath();

  // Makes `folder` the data folder, creating it if missing. Returns false with a log line
  // when it cannot be created; the previous folder stays.
  static bool Use(const std::filesystem::path& folder);
  // The folder in use; DefaultPath() until Use succeeds.
  static const std::filesystem::path& Path();

  // App start-up: takes the flag out of `args`, uses the chosen folder, and appends the log
  // to LogFileName there. False (logged) on a flag without a folder or a folder that cannot
  // be created.
  static bool StartUp(std::vector<std::string>& args);
  // The same on main's arguments; the flag is removed from argv and argc lowered.
  static bool StartUp(int& argc, char** argv);
};

}  // namespace engine
