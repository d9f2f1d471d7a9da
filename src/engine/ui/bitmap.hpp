#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Pixels in CPU memory that the UI renderer uploads as a texture. Rows run top to bottom.
// `version` grows whenever the pixels change, so the renderer knows to upload again.
struct Bitmap {
  int width = 0;
  int height = 0;
  int channels = 4;  // 1 (single channel) or 4 (RGBA)
  std::vector<uint8_t> pixels;
  uint32_t version = 0;

  void Resize(int w, int h, int c) {
    width = w;
    height = h;
    channels = c;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(c), 0);
    ++version;
  }
};

}  // namespace engine
