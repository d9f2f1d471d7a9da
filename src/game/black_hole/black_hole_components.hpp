#pragma once

namespace pluxo {

// Registers the black hole's components (the hub, steering, attraction, swallowing and the gem
// bits it pays for, fever, the camera shake) and their scene-set fields with the component registry.
void RegisterBlackHoleComponents();

}  // namespace pluxo
