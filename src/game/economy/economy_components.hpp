#pragma once

namespace pluxo {

// Registers the gem wallet and the skin catalogue with the component registry.
void RegisterEconomyComponents();

}  // namespace pluxo
