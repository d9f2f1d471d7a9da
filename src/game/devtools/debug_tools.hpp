#pragma once

#include <string>
#include <vector>

namespace pluxo {

// The on-device log console for developer builds and allowed devices.
class DebugTools {
 public:
  static constexpr const char* DeviceConsoleTemplate = "DeviceConsole_Dark";

  // Advertising identifiers of the test devices; read from DebugToolsSettings by Init.
  static std::vector<std::string> AllowedIds;

  // Asks for the advertising identifier and, on a developer build, adds the console at once.
  static void Init();
  // What the advertising-identifier request answers; the tracking flag is not used.
  static void OnAdvertisingId(const std::string& advertisingId, bool trackingEnabled, const std::string& errorMessage);
  static void AddDeviceConsole();
};

}  // namespace pluxo
