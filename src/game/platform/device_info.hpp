#pragma once

#include <string>

namespace pluxo {

// What the game tells about itself and the device it runs on, for support mails.
class DeviceInfo {
 public:
  virtual ~DeviceInfo() = default;
  // The application's version text, as the build gave it ("1.4.0").
  virtual std::string AppVersion() const = 0;
  // The device's model name.
  virtual std::string DeviceModel() const = 0;
};

}  // namespace pluxo
