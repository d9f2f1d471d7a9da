#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.hpp"

struct SDL_Window;

namespace ui_testing {

// An OpenGL 3.3 core context without a display (SDL's offscreen video driver), sized
// width x height, for screenshot tests.
class OffscreenGl {
 public:
  OffscreenGl(int width, int height);
  ~OffscreenGl();
  bool ok() const { return _context != nullptr; }
  const std::string& error() const { return _error; }

  void Clear(engine::Color c);
  // Reads the frame; pixel (x, y) with y from the top.
  void ReadBack();
  engine::Color32 At(int x, int yFromTop) const;
  bool SavePng(const std::string& path) const;
  SDL_Window* window() const { return _window; }
  void* context() const { return _context; }
  int width() const { return _width; }
  int height() const { return _height; }

 private:
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  int _width, _height;
  std::string _error;
  std::vector<uint8_t> _pixels;  // rows from the top
};

}  // namespace ui_testing
