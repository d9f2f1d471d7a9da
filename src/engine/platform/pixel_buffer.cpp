/*
 * Looks up single pixels of an RGBA8 image, giving a default colour outside its bounds.
 */
#include "engine/platform/pixel_buffer.hpp"

namespace engine {

Color32 PixelBuffer::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  // In an image 10 wide, x 3 and y 2 start at byte (2 * 10 + 3) * 4 = 92.
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

}  // namespace engine
