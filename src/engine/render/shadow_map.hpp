#pragma once

#include <cstdint>

namespace engine {

// A square depth texture and the framebuffer that draws into it, for one light's shadows.
// Sampled with depth comparison and linear filtering (2 x 2 percentage-closer filtering per
// tap); outside the map everything reads as lit. Needs a current GL context.
class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Makes or remakes the map at `size` texels on a side; false (with one log line) when the
  // driver refuses it, and shadows are then left out.
  bool Prepare(int size);
  // Draws into the map from here until End, which puts back the framebuffer and viewport that
  // were bound before.
  void Begin();
  void End();

  unsigned texture() const { return _texture; }
  int size() const { return _size; }

 private:
  void Release();

  unsigned _texture = 0, _framebuffer = 0;
  int _size = 0;
  uint64_t _contextGeneration = 0;
  bool _failedReported = false;
  int _previousFramebuffer = 0;
  int _previousViewport[4] = {0, 0, 0, 0};
};

}  // namespace engine
