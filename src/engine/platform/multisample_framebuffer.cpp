/*
 * Keeps a multisampled framebuffer for drawing and a single-sampled one that it is resolved into,
 * from which the picture is copied to the window's buffer or read back. Create settles the sample
 * count once; Make builds both framebuffers with it, at the start and again when the size changes.
 * The context must still be current when the object is destroyed, since the destructor deletes GL
 * objects.
 */
#include "engine/platform/multisample_framebuffer.hpp"

#include <algorithm>
#include <string>

#include "engine/core/gl.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/read_pixels.hpp"

namespace engine {

std::unique_ptr<MultisampleFramebuffer> MultisampleFramebuffer::Create(int width, int height, int samples) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // A request for 8 where the driver allows 4 gives 4; a result of 0 or 1 would smooth nothing, so
  // no target is made.
  int chosen = std::min(samples, static_cast<int>(most));
  if (chosen < 2) {
    Log::Warning("[Window] No multisampling here (" + std::to_string(most) +
                 " samples at most); edges are not smoothed");
    return nullptr;
  }
  // The constructor is private, which rules out std::make_unique here.
  std::unique_ptr<MultisampleFramebuffer> target(new MultisampleFramebuffer());
  target->_samples = chosen;
  if (!target->Make(width, height)) return nullptr;
  return target;
}

MultisampleFramebuffer::~MultisampleFramebuffer() { Release(); }

void MultisampleFramebuffer::Release() {
  if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
  if (_resolveFramebuffer) glDeleteFramebuffers(1, &_resolveFramebuffer);
  if (_colour) glDeleteRenderbuffers(1, &_colour);
  if (_depth) glDeleteRenderbuffers(1, &_depth);
  if (_resolveColour) glDeleteRenderbuffers(1, &_resolveColour);
  // Zeroed names make a second Release harmless and tell Resize that there is nothing to reuse.
  _framebuffer = _resolveFramebuffer = _colour = _depth = _resolveColour = 0;
}

bool MultisampleFramebuffer::Make(int width, int height) {
  Release();
  // A minimised window may report a size of 0, and a framebuffer with an empty attachment is
  // incomplete, so each side is at least 1.
  _width = std::max(width, 1);
  _height = std::max(height, 1);
  glGenRenderbuffers(1, &_colour);
  glBindRenderbuffer(GL_RENDERBUFFER, _colour);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, _width, _height);
  glGenRenderbuffers(1, &_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, _depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH24_STENCIL8, _width, _height);
  glGenFramebuffers(1, &_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  glGenRenderbuffers(1, &_resolveColour);
  glBindRenderbuffer(GL_RENDERBUFFER, _resolveColour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
  glGenFramebuffers(1, &_resolveFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolveColour);
  complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  if (!complete) {
    Log::Warning("[Window] The multisampled framebuffer (" + std::to_string(_samples) +
                 " samples) is incomplete; edges are not smoothed");
    // Leaves no half-built target behind: the names return to 0 and drawing goes to the default
    // framebuffer.
    Release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  Bind();
  return true;
}

bool MultisampleFramebuffer::Resize(int width, int height) {
  // Compares the clamped sizes, as Make stores them. After a failed Make the framebuffer is 0, so
  // asking for the same size tries again.
  if (std::max(width, 1) == _width && std::max(height, 1) == _height && _framebuffer) return true;
  return Make(width, height);
}

void MultisampleFramebuffer::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer); }

void MultisampleFramebuffer::Resolve() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
  // Both rectangles are the same size because a multisampled blit may not scale. The bindings stay
  // changed afterwards, so callers bind what they need next.
  glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void MultisampleFramebuffer::ResolveToBackBuffer() {
  Resolve();
  // The plain image may differ in format from the window's buffer, which a multisampled blit
  // does not allow; a blit between single-sampled buffers converts.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  Bind();
}

PixelBuffer MultisampleFramebuffer::ReadPixels() {
  Resolve();
  // Pixels cannot be read straight from a multisampled framebuffer, so the resolved one is the
  // source.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFramebuffer);
  PixelBuffer image = engine::ReadPixels(_width, _height);
  Bind();
  return image;
}

}  // namespace engine
