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

std::filesystem::path Absolute(const std::filesystem::path& p) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(p, ec);
  return ec ? p : absolute.lexically_normal();
}

}  // namespace

DataFolder::FlagResult DataFolder::TakeFlag(std::vector<std::string>& args) {
  FlagResult result;
  const std::string flag = Flag;
  const std::string withValue = flag + "=";
  std::vector<std::string> rest;
  rest.reserve(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    std::optional<std::string> folder;
    if (args[i] == flag) {
      result.present = true;
      if (i + 1 < args.size()) folder = args[++i];
    } else if (args[i].starts_with(withValue)) {
      result.present = true;
      folder = args[i].substr(withValue.size());
    } else {
      rest.push_back(std::move(args[i]));
      continue;
    }
    if (folder && !folder->empty()) {
      result.folder = *folder;
      result.valid = true;
    } else {
      result.folder.clear();
      result.valid = false;
    }
  }
  args = std::move(rest);
  return result;
}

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
  if (!g_folder) g_folder = DefaultPath();
  return *g_folder;
}

bool DataFolder::StartUp(std::vector<std::string>& args) {
  FlagResult flag = TakeFlag(args);
  if (!flag.valid) {
    Log::Error(std::string("[DataFolder] ") + Flag + " needs a folder after it");
    return false;
  }
  if (!Use(flag.present ? flag.folder : DefaultPath())) return false;
  const std::filesystem::path logFile = Path() / LogFileName;
  if (!Log::SetFile(logFile)) Log::Warning("[DataFolder] Cannot write the log file " + logFile.string());
  return true;
}

bool DataFolder::StartUp(int& argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const size_t before = args.size();
  const bool ok = StartUp(args);
  if (args.size() != before) {
    // Keep the surviving arguments in their order: drop the flag's entries from argv.
    int write = 1;
    size_t next = 0;
    for (int read = 1; read < argc; ++read)
      if (next < args.size() && args[next] == argv[read]) {
        argv[write++] = argv[read];
        ++next;
      }
    argc = write;
    argv[argc] = nullptr;
  }
  return ok;
}

}  // namespace engine
