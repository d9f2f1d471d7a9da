/*
 * Keeps a depth texture and its framebuffer, remade by Prepare when the size or the GL context
 * changes. Prepare has to succeed before Begin, which binds the framebuffer, fits the viewport to
 * it and clears the depth. End restores what Begin saved; there is one set of saved values, so the
 * two are called in pairs and not nested.
 */
#include "engine/render/shadow_map.hpp"

#include <string>

#include "engine/core/gl.hpp"
#include "engine/core/graphics_context.hpp"
#include "engine/core/log.hpp"

namespace engine {

ShadowMap::~ShadowMap() { Release(); }

void ShadowMap::Release() {
  // Names from a context that has gone away died with it.
  if (_contextGeneration == GraphicsContext::generation() && GraphicsContext::available()) {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_texture) glDeleteTextures(1, &_texture);
  }
  _framebuffer = _texture = 0;
  _size = 0;
}

bool ShadowMap::Prepare(int size) {
  if (size == _size && _framebuffer && _contextGeneration == GraphicsContext::generation()) return true;
  // Comes before the generation is updated: Release compares the stored one with the current one
  // to tell whether the old names may still be deleted.
  Release();
  _contextGeneration = GraphicsContext::generation();
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  // The size is 0 after Release, so a refused map is tried again at the next call, while the log
  // line appears only once.
  if (size < 16 || size > largest) {
    if (!_failedReported) Log::Error("[Shadows] No shadow map of " + std::to_string(size) + " texels; shadows are off");
    _failedReported = true;
    return false;
  }
  glGenTextures(1, &_texture);
  glBindTexture(GL_TEXTURE_2D, _texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Beyond the map is lit: the lit shader says so (ES has no border colour).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling now returns a comparison instead of a depth: 1 where the reference is less than or
  // equal to the stored depth, 0 where it is farther.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);

  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
  // There is no colour attachment, so colour drawing and reading are switched off; the setting
  // stays with the framebuffer object.
  const GLenum noColour = GL_NONE;
  glDrawBuffers(1, &noColour);
  glReadBuffer(GL_NONE);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    if (!_failedReported) Log::Error("[Shadows] The shadow map's framebuffer is incomplete; shadows are off");
    _failedReported = true;
    Release();
    return false;
  }
  _size = size;
  return true;
}

void ShadowMap::Begin() {
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &_previousFramebuffer);
  glGetIntegerv(GL_VIEWPORT, _previousViewport);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glViewport(0, 0, _size, _size);
  // glClear leaves the depth untouched while depth writes are masked off.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::End() {
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_previousFramebuffer));
  glViewport(_previousViewport[0], _previousViewport[1], _previousViewport[2], _previousViewport[3]);
}

}  // namespace engine
