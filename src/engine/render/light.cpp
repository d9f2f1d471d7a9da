#include "engine/render/light.hpp"

#include <vector>

namespace engine {

Color RenderSettings::ambientLight{0.34f, 0.36f, 0.42f, 1};

namespace {
std::vector<Light*>& Enabled() {
  static std::vector<Light*> lights;
  return lights;
}
}  // namespace

const std::vector<Light*>& Light::enabledLights() { return Enabled(); }
void Light::OnEnable() { Enabled().push_back(this); }
void Light::OnDisable() { std::erase(Enabled(), this); }
Light::~Light() { std::erase(Enabled(), this); }

}  // namespace engine
