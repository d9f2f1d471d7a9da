#pragma once

#include "engine/platform/pixel_buffer.hpp"

namespace engine {

// Reads `width` x `height` pixels of the colour buffer that GL reads from now (the read
// framebuffer and its read buffer), rows from the top. Needs a current GL context.
PixelBuffer ReadPixels(int width, int height);

}  // namespace engine
