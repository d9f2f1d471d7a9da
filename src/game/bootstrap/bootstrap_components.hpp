#pragma once

namespace pluxo {

// Registers the component that starts the platform SDKs with the component registry.
void RegisterBootstrapComponents();

}  // namespace pluxo
