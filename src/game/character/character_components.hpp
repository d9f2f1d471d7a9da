#pragma once

namespace pluxo {

// Registers the protected character's components (the anchor, its death trigger and the
// variants) and their template fields with the component registry.
void RegisterCharacterComponents();

}  // namespace pluxo
