/*
 * Sets up a hidden SDL window with an OpenGL 3.3 core context, then copies drawn frames into
 * memory for tests to inspect or save. The constructor stops at its first failure, leaving the
 * message in _error and _context null. At and SavePng read _pixels, which only ReadBack fills, so
 * draw, then ReadBack, then look.
 */
#include "offscreen_gl.hpp"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <cstdlib>

namespace ui_testing {

OffscreenGl::OffscreenGl(int width, int height) : _width(width), _height(height) {
  // Must come before SDL_Init, which picks the video driver; the final 1 replaces a value already
  // in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    _error = SDL_GetError();
    return;
  }
  // One extra reference keeps the GL driver loaded for the whole test run: unloading it
  // would strand the driver's own allocations and the leak checker would report them.
  static bool driverPinned = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)driverPinned;
  // SDL applies these attributes when it creates the window and context, so they are set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  _window = SDL_CreateWindow("ui test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!_window) {
    _error = SDL_GetError();
    return;
  }
  _context = SDL_GL_CreateContext(_window);
  if (!_context) {
    _error = SDL_GetError();
    return;
  }
  SDL_GL_MakeCurrent(_window, _context);
  glViewport(0, 0, width, height);
}

OffscreenGl::~OffscreenGl() {
  // The context goes before the window it was created for.
  if (_context) SDL_GL_DeleteContext(_context);
  if (_window) SDL_DestroyWindow(_window);
}

void OffscreenGl::Clear(engine::Color c) {
  glClearColor(c.r, c.g, c.b, c.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void OffscreenGl::ReadBack() {
  const auto row = static_cast<ptrdiff_t>(_width) * 4;
  std::vector<uint8_t> bottomUp(static_cast<size_t>(row * _height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  _pixels.resize(bottomUp.size());
  // GL returns the bottom row first, so rows are reversed: with a height of 4, output row 0 comes
  // from row 3.
  for (int y = 0; y < _height; ++y)
    std::copy_n(bottomUp.begin() + (_height - 1 - y) * row, row, _pixels.begin() + y * row);
}

engine::Color32 OffscreenGl::At(int x, int y) const {
  const uint8_t* p = &_pixels[static_cast<size_t>((y * _width + x) * 4)];
  return {p[0], p[1], p[2], p[3]};
}

bool OffscreenGl::SavePng(const std::string& path) const {
  return stbi_write_png(path.c_str(), _width, _height, 4, _pixels.data(), _width * 4) != 0;
}

}  // namespace ui_testing
