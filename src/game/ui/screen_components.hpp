#pragma once

namespace pluxo {

// Registers the screen layer's components (UI controller, start screen, loading overlay,
// settings, colour schemes) and their scene-set fields with the component registry.
void RegisterScreenComponents();

}  // namespace pluxo
