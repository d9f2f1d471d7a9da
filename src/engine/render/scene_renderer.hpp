#pragma once

#include <memory>
#include <vector>

#include "engine/render/render_batcher.hpp"
#include "engine/scene/scene_system.hpp"

namespace engine {

class Camera;
class LitProgram;
class SpriteRenderer;
class UnlitProgram;

struct RenderStats {
  int drawCalls = 0;  // GL draw calls of the last frame
  int meshBatches = 0;
  int meshInstances = 0;
  int particles = 0;
  int sprites = 0;
};

// Draws its scene in the frame's rendering step: for each enabled camera (by depth) it
// clears, draws opaque mesh batches, transparent batches far to near, sprites, particles,
// then the debug lines when they are on. Needs the GL context that is current when it is
// made; without one it logs once and draws nothing.
class SceneRenderer : public SceneSystem {
 public:
  SceneRenderer();
  ~SceneRenderer() override;

  void OnRender(Scene& scene) override;
  // Draws the camera's scene as seen by it into the current framebuffer.
  void Render(const Camera& camera);

  const RenderStats& stats() const { return _stats; }
  bool ready() const;

 private:
  struct SpriteVertex {
    float x, y, z, u, v, r, g, b, a;
  };
  struct SortedSprite {
    SpriteRenderer* sprite;
    float depth;  // along the camera's forward
    size_t index;
  };

  void DrawMeshes(const Camera& camera, const Matrix4x4& viewProjection);
  void DrawSprites(const Camera& camera, const Matrix4x4& viewProjection);
  void DrawParticles(const Camera& camera, const Matrix4x4& viewProjection);
  void DrawDebugLines(const Matrix4x4& viewProjection);
  void DrawDynamic(unsigned mode, const std::vector<SpriteVertex>& vertices, unsigned texture, bool roundDots);
  void SetBlend(int blendMode);

  std::unique_ptr<LitProgram> _lit;
  std::unique_ptr<UnlitProgram> _unlit;
  unsigned _instanceBuffer = 0;
  unsigned _dynamicVao = 0, _dynamicBuffer = 0;
  RenderBatcher _batcher;
  std::vector<SpriteVertex> _vertices;
  std::vector<Camera*> _cameras;
  std::vector<SortedSprite> _sprites;
  RenderStats _stats;
};

}  // namespace engine
