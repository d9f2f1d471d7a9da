#pragma once

namespace pluxo {

// Registers the colour schemes, the settings menu, the rate popup and the mail receiver with
// the component registry, with their scene-set fields.
void RegisterSettingsComponents();

}  // namespace pluxo
