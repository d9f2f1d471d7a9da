#pragma once

#include <map>
#include <string>

#include "game/platform/native_bridge.hpp"

namespace pluxo {

// A native layer for a platform that has none the game can drive (a browser): each object made
// and each method called (a vibration, a rate dialog) is one log line and does nothing more. A
// text argument is not logged, as it may be the player's. Static calls fail and leave no line;
// "SDK_INT" of "android.os.Build$VERSION" reads 0, as there is no Android API level.
class LogOnlyNativeBridge final : public NativeBridge {
 public:
  static constexpr const char* Activity = "BrowserPage";

  bool IsAndroid() const override { return false; }
  std::optional<std::string> CurrentActivity() override { return std::string(Activity); }
  NativeObjectId NewObject(const std::string& className, const std::string& activity) override;
  bool CallMethod(NativeObjectId object, const std::string& method, const NativeArgument& argument) override;
  std::optional<nlohmann::json> CallStatic(const std::string& className, const std::string& method) override;
  std::optional<nlohmann::json> CallStatic(const std::string& className, const std::string& method,
                                           std::span<const NativeArgument> arguments) override;
  std::optional<int> StaticIntField(const std::string& className, const std::string& field) override;

 private:
  std::map<NativeObjectId, std::string> _objects;  // id -> class name
  NativeObjectId _nextId = 1;
};

}  // namespace pluxo
