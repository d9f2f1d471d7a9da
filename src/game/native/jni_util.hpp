#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "game/platform/platform_services.hpp"

namespace pluxo::KestroNative::Utils {

// Safe calls into the device's native classes. No failure leaves these functions.
class JniUtil {
 public:
  // The running activity, none when anything fails.
  static std::optional<std::string> CurrentActivity();
  // Calls the static method without arguments, only on the device; a failure is logged and dropped.
  static void StaticCall(const std::string& methodName, const std::string& androidJavaClass);

  // The same with a result; `defaultValue` off the device, when the call fails or when the result
  // is not a T.
  template <class T>
  static T StaticCall(const std::string& methodName, T defaultValue, const std::string& androidJavaClass) {
    auto result = Call(methodName, androidJavaClass);
    if (!result) return defaultValue;
    try {
      return result->get<T>();
    } catch (const std::exception&) {
      engine::Log::Warning("[JniUtil] " + androidJavaClass + "." + methodName + " gave no value of the asked type");
      return defaultValue;
    }
  }

 private:
  static std::optional<nlohmann::json> Call(const std::string& methodName, const std::string& androidJavaClass);
};

}  // namespace pluxo::KestroNative::Utils
