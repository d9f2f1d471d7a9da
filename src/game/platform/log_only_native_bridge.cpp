/*
 * Stands in for a native layer by handing out object ids and logging what is asked of them.
 * NewObject records the class name under a fresh id, and CallMethod looks that id up to name the
 * class in its line, so a method call succeeds only for an id made by this same bridge.
 */
#include "game/platform/log_only_native_bridge.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace pluxo {

NativeObjectId LogOnlyNativeBridge::NewObject(const std::string& className, const std::string& activity) {
  // Ids count up from 1, so none equals 0, the value that means no object.
  const NativeObjectId id = _nextId++;
  _objects[id] = className;
  engine::Log::Info("[NativeBridge] new " + className + " for " + activity + " (object " + std::to_string(id) +
                    "; logged only, no native side here)");
  return id;
}

bool LogOnlyNativeBridge::CallMethod(NativeObjectId object, const std::string& method, const NativeArgument& argument) {
  auto found = _objects.find(object);
  if (found == _objects.end()) {
    engine::Log::Warning("[NativeBridge] " + method + " called on an object that was never made; ignored");
    return false;
  }
  // Null when the argument holds a text; the line then says "(a text)" in place of the value.
  const int* number = std::get_if<int>(&argument);
  engine::Log::Info("[NativeBridge] " + method + " " + (number ? std::to_string(*number) : std::string("(a text)")) +
                    " on " + found->second + " (object " + std::to_string(object) + "; logged only)");
  return true;
}

std::optional<nlohmann::json> LogOnlyNativeBridge::CallStatic(const std::string&, const std::string&) {
  return std::nullopt;
}

std::optional<nlohmann::json> LogOnlyNativeBridge::CallStatic(const std::string&, const std::string&,
                                                              std::span<const NativeArgument>) {
  return std::nullopt;
}

std::optional<int> LogOnlyNativeBridge::StaticIntField(const std::string& className, const std::string& field) {
  if (className == "android.os.Build$VERSION" && field == "SDK_INT") return 0;
  return std::nullopt;
}

}  // namespace pluxo
