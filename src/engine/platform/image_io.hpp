#pragma once

#include <string>

#include "engine/platform/pixel_buffer.hpp"

namespace engine {

// Writes an RGBA image as PNG; false (with a log line) when it cannot.
bool WritePng(const PixelBuffer& image, const std::string& path);
// Reads a PNG into an RGBA image; empty (with a log line) when it cannot.
PixelBuffer ReadPng(const std::string& path);

}  // namespace engine
