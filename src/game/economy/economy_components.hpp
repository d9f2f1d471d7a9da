#pragma once

namespace pluxo {

// Registers the gem wallet, the skin catalogue, the won screen's skin preview and the new-skin badge
// with the component registry.
void RegisterEconomyComponents();

}  // namespace pluxo
