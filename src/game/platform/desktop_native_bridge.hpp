#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "game/platform/json_lines_file.hpp"
#include "game/platform/native_bridge.hpp"

namespace pluxo {

// The device's answers on the desktop, from the settings asset "DesktopDevice".
struct DesktopDeviceSettings {
  static constexpr const char* AssetPath = "DesktopDevice";

  std::string Activity = "DesktopActivity";
  int SdkInt = 33;

  // A missing or malformed asset logs a line and keeps the defaults.
  static DesktopDeviceSettings Load();
  static DesktopDeviceSettings Parse(std::string_view json);
};

// The native layer on the desktop: there is no native side, so every object made and every
// method called (a vibration, a rate dialog) becomes one JSON line of its file. Static method
// calls fail, as off the device, and leave no line (their texts may be the player's); "SDK_INT" of
// "android.os.Build$VERSION" reads the settings.
class DesktopNativeBridge final : public NativeBridge {
 public:
  static constexpr const char* FileName = "native_bridge.jsonl";

  DesktopNativeBridge(std::filesystem::path file, DesktopDeviceSettings settings)
      : _file(std::move(file)), _settings(std::move(settings)) {
    _line.reserve(256);
  }

  bool IsAndroid() const override { return false; }
  std::optional<std::string> CurrentActivity() override;
  NativeObjectId NewObject(const std::string& className, const std::string& activity) override;
  bool CallMethod(NativeObjectId object, const std::string& method, const NativeArgument& argument) override;
  std::optional<nlohmann::json> CallStatic(const std::string& className, const std::string& method) override;
  std::optional<nlohmann::json> CallStatic(const std::string& className, const std::string& method,
                                           std::span<const NativeArgument> arguments) override;
  std::optional<int> StaticIntField(const std::string& className, const std::string& field) override;

 private:
  JsonLinesFile _file;
  DesktopDeviceSettings _settings;
  std::map<NativeObjectId, std::string> _objects;  // id -> class name
  NativeObjectId _nextId = 1;
  std::string _line;  // a method call's line, assembled in place: a vibration allocates nothing
};

}  // namespace pluxo
