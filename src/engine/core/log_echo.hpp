#pragma once

#include <string_view>

#include "engine/core/log.hpp"

namespace engine {

// Where the log's lines are echoed for whoever runs the program: standard error natively, the
// browser's console on the web.
void EchoLogLine(LogLevel level, std::string_view text);

}  // namespace engine
