#pragma once

namespace pluxo {

// Registers the game-flow components and their scene-set fields with the component registry.
void RegisterGameFlowComponents();

}  // namespace pluxo
