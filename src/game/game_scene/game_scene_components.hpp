#pragma once

namespace pluxo {

// Registers every component type that the game scene and the templates it instantiates hold:
// the engine's render, physics and UI components and the game's own. Safe to call again.
void RegisterGameSceneComponents();

}  // namespace pluxo
