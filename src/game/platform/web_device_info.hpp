#pragma once

#include "game/platform/device_info.hpp"

namespace pluxo {

// The build's project version, and as the model the operating system and device the browser's
// user agent names ("Android 14 Pixel 7"; "Browser" when it names none).
class WebDeviceInfo final : public DeviceInfo {
 public:
  std::string AppVersion() const override;
  std::string DeviceModel() const override;
};

}  // namespace pluxo
