/*
 * Makes DeviceLogUI known to the component registry by name, with textUI as its template field.
 */
#include "game/devtools/device_log_ui.hpp"

#include "engine/assets/component_registry.hpp"
#include "engine/ui/text_label.hpp"

namespace pluxo {

void RegisterDeviceLogUI() {
  engine::ComponentRegistry::Instance().Register<DeviceLogUI>("DeviceLogUI").Field("textUI", &DeviceLogUI::textUI);
}

}  // namespace pluxo
