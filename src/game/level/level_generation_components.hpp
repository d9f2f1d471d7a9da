#pragma once

namespace pluxo {

// Registers the level creator with the component registry.
void RegisterLevelGenerationComponents();

}  // namespace pluxo
