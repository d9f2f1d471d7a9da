/*
 * Picks, creates and remembers the per-user data folder in one process-wide variable. StartUp
 * calls Use, which sets g_folder once the directory exists, and then opens the log inside it; Path
 * falls back to DefaultPath when nothing has been set.
 */
#include "engine/core/data_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/core/log.hpp"

namespace engine {

namespace {

std::optional<std::filesystem::path> g_folder;

// An empty variable counts as unset, so an empty PLUXO_DATA_DIR falls through to the next choice.
std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

std::filesystem::path HomeFolder() {
  if (auto home = Environment("HOME")) return *home;
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) return user->pw_dir;
  return std::filesystem::current_path();
}

// Ties a relative path to the current directory now, so a later change of directory does not move
// it. "saves/../data" under /home becomes "/home/data".
std::filesystem::path Absolute(const std::filesystem::path& p) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(p, ec);
  return ec ? p : absolute.lexically_normal();
}

}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
  if (auto overridden = Environment(EnvironmentVariable)) return Absolute(*overridden);
  // XDG base directories must be absolute; a relative value is ignored.
  if (auto xdg = Environment("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
    return std::filesystem::path(*xdg) / FolderName;
  return HomeFolder() / ".local" / "share" / FolderName;
}

bool DataFolder::Use(const std::filesystem::path& folder) {
  const std::filesystem::path absolute = Absolute(folder);
  std::error_code ec;
  std::filesystem::create_directories(absolute, ec);
  if (ec || !std::filesystem::is_directory(absolute, ec)) {
    Log::Error("[DataFolder] Cannot use " + absolute.string() +
               " as the data folder: " + (ec ? ec.message() : std::string("not a directory")));
    return false;
  }
  g_folder = absolute;
  return true;
}

const std::filesystem::path& DataFolder::Path() {
  // Remembered on first use but not created; making the directory is left to Use.
  if (!g_folder) g_folder = DefaultPath();
  return *g_folder;
}

bool DataFolder::StartUp(const std::filesystem::path& chosen) {
  if (!Use(chosen.empty() ? DefaultPath() : chosen)) return false;
  const std::filesystem::path logFile = Path() / LogFileName;
  // A log file that cannot be opened costs a warning, not the start-up.
  if (!Log::SetFile(logFile)) Log::Warning("[DataFolder] Cannot write the log file " + logFile.string());
  return true;
}

}  // namespace engine
