/*
 * Binds the name "LevelCreator" to its class in the registry; no fields are registered.
 */
#include "game/level/level_generation_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "game/level/level_creator.hpp"

namespace pluxo {

void RegisterLevelGenerationComponents() {
  engine::ComponentRegistry::Instance().Register<LevelCreator>("LevelCreator");
}

}  // namespace pluxo
