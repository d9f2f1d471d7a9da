#pragma once

namespace pluxo {

// Registers the gameplay recorder and the extensive recorder with the component registry.
void RegisterRecorderComponents();

}  // namespace pluxo
