/*
 * Formats log lines onto stderr, tagged by level.
 */
#include "engine/core/log_echo.hpp"

#include <cstdio>

namespace engine {

// The length is passed because `text` may lack a terminating null.
void EchoLogLine(LogLevel level, std::string_view text) {
  std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}

}  // namespace engine
