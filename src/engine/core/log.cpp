/*
 * Passes each line to standard error, then the log file, then the listeners, with all settings in
 * one shared state behind one mutex. The lock stays held while listeners run, so other threads
 * that log wait for them to finish.
 */
#include "engine/core/log.hpp"

#include <cstdio>
#include <exception>
#include <mutex>
#include <vector>

#include "engine/core/log_echo.hpp"

namespace engine {

namespace {

struct LogState {
  // Recursive because a listener runs with the lock held and may log or unsubscribe on the same
  // thread.
  std::recursive_mutex mutex;
  std::vector<std::pair<int, Log::Listener>> listeners;
  int nextId = 1;
  FILE* file = nullptr;
  bool echo = true;
  bool dispatching = false;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.echo) EchoLogLine(level, text);
  if (s.file) {
    // The precision bounds the read, since a string_view need not end in NUL.
    std::fprintf(s.file, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    std::fflush(s.file);
  }
  // A line logged by a listener stops here, already echoed and filed, which prevents endless
  // recursion.
  if (s.dispatching || s.listeners.empty()) return;
  s.dispatching = true;
  std::string message(text);
  static const std::string noStack;
  // Listeners may unsubscribe while we dispatch, so walk a copy.
  auto listeners = s.listeners;
  // A listener removed during this loop can still receive the current line; one added first hears
  // the next.
  for (auto& [id, listener] : listeners) {
    // A failing listener must not silence the others, nor every later line.
    try {
      listener(message, noStack, level);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "[error] log listener %d failed: %s\n", id, e.what());
    } catch (...) {
      std::fprintf(stderr, "[error] log listener %d failed\n", id);
    }
  }
  s.dispatching = false;
}

int Log::Subscribe(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Log::Unsubscribe(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [id](const auto& entry) { return entry.first == id; });
}

bool Log::SetFile(const std::filesystem::path& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  // Cleared before opening, so a failed fopen leaves file output off, not a closed handle in use.
  s.file = nullptr;
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void Log::SetEchoToStderr(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

}  // namespace engine
