#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/scene_system.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace engine {

class Canvas;
class Graphic;

struct UiRenderStats {
  int drawCalls = 0;  // GL draw calls of the last frame's user interface
};

// Draws every root canvas of the scene over what has been drawn so far, in canvas sorting
// order, each canvas's graphics in hierarchy order. Only the scene's registered canvases are
// visited, so the cost follows the user interface, not the number of scene objects. Needs a current OpenGL 3.3 context;
// without one (headless runs) it still lays the canvases out but draws nothing. Canvases
// take their screen size from the GL viewport.
class UiRenderer : public SceneSystem {
 public:
  UiRenderer();
  ~UiRenderer() override;
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void OnRender(Scene& scene) override;
  const UiRenderStats& stats() const { return _stats; }

  // Builds the triangles of one canvas (also used without GL, by tests and benchmarks);
  // `scratch` is reused between calls so that a steady screen allocates nothing.
  static void BuildMesh(const Canvas& canvas, UiMesh& mesh, std::vector<Graphic*>& scratch);

 private:
  struct Gpu;
  std::unique_ptr<Gpu> _gpu;
  UiMesh _mesh;
  std::vector<Graphic*> _graphics;
  std::vector<Canvas*> _canvases;
  UiRenderStats _stats;
};

}  // namespace engine
