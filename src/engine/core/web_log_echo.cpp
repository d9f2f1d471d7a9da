#include <emscripten.h>

#include "engine/core/log_echo.hpp"

// The page (web/shell.html) batches the lines into few console calls, which cost far more than a
// line: a game that logs in its frame must not pay for one call a line.
// clang-format off
EM_JS(void, pluxo_log_line, (const char* level, const char* text, int size), {
  window.pluxo.log(UTF8ToString(level), UTF8ToString(text, size));
});
// clang-format on

namespace engine {

void EchoLogLine(LogLevel level, std::string_view text) {
  pluxo_log_line(LogLevelName(level), text.data(), static_cast<int>(text.size()));
}

}  // namespace engine
