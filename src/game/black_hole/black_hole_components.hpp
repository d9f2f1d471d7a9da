#pragma once

namespace pluxo {

// Registers the black hole's components (the hub, steering, attraction, swallowing, fever, the
// camera shake) and their scene-set fields with the component registry.
void RegisterBlackHoleComponents();

}  // namespace pluxo
