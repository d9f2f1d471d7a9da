/*
 * Lists a light among its scene's renderables while it is enabled; disabling and destruction both
 * remove through the same slot, so Remove can run twice.
 */
#include "engine/render/light.hpp"

#include <vector>

namespace engine {

Color RenderSettings::ambientLight{0.34f, 0.36f, 0.42f, 1};
int RenderSettings::shadowMapSize = 2048;

const std::vector<Light*>& Light::EnabledLights(const Scene& scene) { return SceneRenderables::Of(scene).lights(); }
void Light::OnEnable() { SceneRenderables::Add(*this, _slot); }
void Light::OnDisable() { SceneRenderables::Remove(*this, _slot); }
Light::~Light() { SceneRenderables::Remove(*this, _slot); }

}  // namespace engine
