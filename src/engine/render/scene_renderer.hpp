#pragma once

#include <memory>
#include <vector>

#include "engine/render/render_batcher.hpp"
#include "engine/render/shadow_map.hpp"
#include "engine/render/shadow_projection.hpp"
#include "engine/scene/scene_system.hpp"

namespace engine {

class Camera;
class Light;
class LitProgram;
class SceneRenderables;
class ShadowDepthProgram;
class SpriteRenderer;
class UnlitProgram;

struct RenderStats {
  int drawCalls = 0;        // GL draw calls of the last frame, the shadow pass's included
  int shadowDrawCalls = 0;  // of them, into the shadow map
  int meshBatches = 0;
  int meshInstances = 0;
  int particles = 0;
  int sprites = 0;
};

// Draws its scene in the frame's rendering step: for each enabled camera (by depth) it cuts
// the surface cutouts' openings, draws the main light's shadow map (when that light casts
// shadows), clears, draws opaque mesh batches, the cutouts' dark insides, transparent batches
// far to near, sprites, particles, then the debug lines when they are on. The shadow map is
// drawn with the same batches as the colour pass, so neither grows in draw calls with the
// number of objects. Needs the GL context that is current when it is made; without one it
// logs once and draws nothing.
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

  struct SceneLights {
    const Light* main = nullptr;
    const Light* second = nullptr;
  };

  static SceneLights FindLights(const SceneRenderables& renderables);
  bool DrawShadowMap(const Camera& camera, const Light& light, const SceneRenderables& renderables);
  void SetLitUniforms(const Camera& camera, const Matrix4x4& viewProjection, const SceneRenderables& renderables,
                      const SceneLights& lights);
  void DrawMeshes(const Camera& camera, const Matrix4x4& viewProjection, const SceneRenderables& renderables,
                  const SceneLights& lights);
  void DrawWells(const SceneRenderables& renderables);
  void DrawBatchInstances(const DrawBatch& batch, unsigned instanceBuffer);
  void DrawSprites(const Camera& camera, const Matrix4x4& viewProjection);
  void DrawParticles(const Camera& camera, const Matrix4x4& viewProjection);
  void DrawDebugLines(const Matrix4x4& viewProjection);
  void DrawDynamic(unsigned mode, const std::vector<SpriteVertex>& vertices, unsigned texture, bool roundDots);
  void SetBlend(int blendMode);

  std::unique_ptr<LitProgram> _lit;
  std::unique_ptr<UnlitProgram> _unlit;
  std::unique_ptr<ShadowDepthProgram> _shadowDepth;
  unsigned _instanceBuffer = 0, _shadowInstanceBuffer = 0, _wellInstanceBuffer = 0;
  unsigned _dynamicVao = 0, _dynamicBuffer = 0;
  RenderBatcher _batcher;
  RenderBatcher _shadowBatcher;
  ShadowMap _shadowMap;
  ShadowProjection _shadow;
  float _shadowDistance = 0;
  bool _shadowed = false;  // the current camera's main light has its shadow map drawn
  std::vector<Matrix4x4> _wellMatrices;
  std::vector<SpriteVertex> _vertices;
  std::vector<Camera*> _cameras;
  std::vector<SortedSprite> _sprites;
  RenderStats _stats;
};

}  // namespace engine
