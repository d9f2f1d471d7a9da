#pragma once

#include <vector>

#include "engine/math/color.hpp"

namespace engine {

// An RGBA8 image, rows from top to bottom.
struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;  // width * height * 4

  bool empty() const { return width <= 0 || height <= 0; }
  Color32 At(int x, int y) const;  // x from the left, y from the top
};

}  // namespace engine
