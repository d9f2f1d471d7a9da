/*
 * Ties the name "KestroBehaviour" to its component type, without registering any fields for it.
 */
#include "game/bootstrap/bootstrap_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "game/bootstrap/kestro_behaviour.hpp"

namespace pluxo {

void RegisterBootstrapComponents() {
  engine::ComponentRegistry::Instance().Register<KestroBehaviour>("KestroBehaviour");
}

}  // namespace pluxo
