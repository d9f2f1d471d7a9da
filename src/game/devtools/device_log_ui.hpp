#pragma once

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class TextLabel;
}

namespace pluxo {

// Part of the device console's template: holds the text label of the console's view.
class DeviceLogUI : public engine::Component {
 public:
  engine::Ref<engine::TextLabel> textUI;
};

// Registers DeviceLogUI with the component registry.
void RegisterDeviceLogUI();

}  // namespace pluxo
