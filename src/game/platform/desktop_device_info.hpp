#pragma once

#include "game/platform/device_info.hpp"

namespace pluxo {

// The build's project version, and the operating system and machine as the model ("Linux x86_64").
class DesktopDeviceInfo final : public DeviceInfo {
 public:
  std::string AppVersion() const override;
  std::string DeviceModel() const override;
};

}  // namespace pluxo
