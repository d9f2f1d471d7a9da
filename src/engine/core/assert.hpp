#pragma once

// Checks for mistakes in our own code, never for bad data from a file or a player (that is logged
// and repaired). Builds without NDEBUG (the debug and asan presets) log the broken check and abort;
// release builds compile it out, condition and all.
#ifdef NDEBUG
#define PLUXO_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#else
#define PLUXO_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) : ::engine::AssertionFailed(#condition, message, __FILE__, __LINE__))
#endif

namespace engine {

[[noreturn]] void AssertionFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace engine
