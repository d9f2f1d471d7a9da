#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel : uint8_t { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// The engine log: plain text lines to standard error and to an optional log file, and a
// log-message event that components subscribe to. Safe to call from any thread; listeners
// run on the thread that logged, and a listener that logs does not re-enter listeners.
class Log {
 public:
  using Listener = std::function<void(const std::string& text, const std::string& stackTrace, LogLevel level)>;

  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Returns an id for Unsubscribe.
  static int Subscribe(Listener listener);
  static void Unsubscribe(int id);

  // Appends every later line to `path` (created if missing). An empty path closes the file.
  static bool SetFile(const std::filesystem::path& path);
  static void SetEchoToStderr(bool echo);
};

}  // namespace engine
