// The one translation unit that holds the stb_image and stb_image_write implementations.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "engine/platform/image_io.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/log.hpp"

namespace engine {

bool WritePng(const PixelBuffer& image, const std::string& path) {
  // The buffer must hold exactly four bytes per pixel, so a 2 by 3 image needs 24. The sides are
  // widened before multiplying to keep the product from overflowing int.
  if (image.empty() ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    Log::Error("[Screenshot] Nothing to write to \"" + path + "\"");
    return false;
  }
  // The last argument is the length of a row in bytes; rows are packed with no padding.
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
    Log::Error("[Screenshot] Could not write \"" + path + "\"");
    return false;
  }
  return true;
}

PixelBuffer ReadPng(const std::string& path) {
  PixelBuffer image;
  int channels = 0;
  // The final 4 makes stb_image convert to RGBA whatever the file holds, so the file's own channel
  // count goes unused.
  unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
  if (!data) {
    Log::Error("[Texture] Cannot read \"" + path + "\"");
    return {};
  }
  image.pixels.assign(data, data + static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
  // The pixels were copied above, and stb_image's buffer has to be released by its own function.
  stbi_image_free(data);
  return image;
}

}  // namespace engine
