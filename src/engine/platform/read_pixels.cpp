/*
 * Copies a block of pixels from the lower left corner of GL's read buffer and flips it upright in
 * place. Negative sizes count as zero.
 */
#include "engine/platform/read_pixels.hpp"

#include <algorithm>
#include <cstddef>

#include "engine/core/gl.hpp"

namespace engine {

PixelBuffer ReadPixels(int width, int height) {
  PixelBuffer image;
  image.width = std::max(width, 0);
  image.height = std::max(height, 0);
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  // GL rows run bottom to top; images run top to bottom.
  size_t row = static_cast<size_t>(image.width) * 4;
  auto rowStart = [&](int y) {
    return image.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y));
  };
  // Swaps each row with its mirror: of 5 rows, 0 with 4 and 1 with 3, while the middle one stays.
  for (int y = 0; y < image.height / 2; ++y)
    std::swap_ranges(rowStart(y), rowStart(y + 1), rowStart(image.height - 1 - y));
  return image;
}

}  // namespace engine
