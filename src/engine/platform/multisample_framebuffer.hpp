#pragma once

#include <memory>

#include "engine/platform/pixel_buffer.hpp"

namespace engine {

// A multisampled colour and depth target the size of the drawable, drawn into in place of the
// window's own framebuffer when that has no multisampling (offscreen runs, or a display that
// refused it). Resolved into a plain RGBA8 image before the frame is read back or shown.
// Needs a current GL context.
class MultisampleFramebuffer {
 public:
  // Null, with a log line, when the driver cannot make one with at least 2 samples; `samples`
  // above the driver's limit are lowered to it.
  static std::unique_ptr<MultisampleFramebuffer> Create(int width, int height, int samples);
  ~MultisampleFramebuffer();
  MultisampleFramebuffer(const MultisampleFramebuffer&) = delete;
  MultisampleFramebuffer& operator=(const MultisampleFramebuffer&) = delete;

  // Remakes the buffers for a new drawable size; false (with a log line) when that fails.
  bool Resize(int width, int height);
  // Makes it the framebuffer that drawing goes to.
  void Bind() const;
  // Resolves what has been drawn and copies it onto the window's back buffer, then binds the
  // target again for further drawing.
  void ResolveToBackBuffer();
  // Resolves what has been drawn and reads it back, rows from the top.
  PixelBuffer ReadPixels();

  int samples() const { return _samples; }

 private:
  MultisampleFramebuffer() = default;
  bool Make(int width, int height);
  void Release();
  void Resolve();

  int _width = 0, _height = 0, _samples = 0;
  unsigned _framebuffer = 0, _colour = 0, _depth = 0;
  unsigned _resolveFramebuffer = 0, _resolveColour = 0;
};

}  // namespace engine
