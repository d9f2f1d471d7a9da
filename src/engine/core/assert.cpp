/*
 * Logs the broken check and aborts; Log flushes its file after each line, so the message outlives
 * the abort.
 */
#include "engine/core/assert.hpp"

#include <cstdlib>
#include <string>

#include "engine/core/log.hpp"

namespace engine {

void AssertionFailed(const char* condition, const char* message, const char* file, int line) {
  Log::Error(std::string("Assertion failed: ") + message + " (" + condition + ") at " + file + ":" +
             std::to_string(line));
  std::abort();
}

}  // namespace engine
