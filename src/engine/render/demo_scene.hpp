#pragma once

namespace engine {

class Scene;

// A small scene of what the renderer can draw: a ground, lit shapes in several shared
// materials, a faceted gem, a textured quad, a sprite, a particle fountain and two lights.
void BuildRenderDemoScene(Scene& scene);

}  // namespace engine
