#pragma once

namespace pluxo {

// Registers the level runtime's components (the runner, pieces, bit and volume components)
// and their scene-set fields with the component registry.
void RegisterLevelComponents();

}  // namespace pluxo
