#pragma once

#include <cstddef>

namespace engine {

// Where frame tasks' coroutine frames come from. A freed frame is kept for the next frame of
// the same size (one size per coroutine function), so starting a task again once one like it
// has ended allocates nothing. Sanitizer builds free frames at once, to catch a late use.
void* AllocateTaskFrame(std::size_t size);
void FreeTaskFrame(void* frame, std::size_t size) noexcept;

}  // namespace engine
