/*
 * Wraps the native bridge so that a std::exception becomes a log line and an empty optional. Both
 * StaticCall overloads go through Call, and the templated one then converts the JSON it gets.
 */
#include "game/native/jni_util.hpp"

namespace pluxo::KestroNative::Utils {

std::optional<std::string> JniUtil::CurrentActivity() {
  try {
    return PlatformServices::Native().CurrentActivity();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[JniUtil] The current activity could not be read: ") + e.what());
    return std::nullopt;
  }
}

void JniUtil::StaticCall(const std::string& methodName, const std::string& androidJavaClass) {
  // The result can be dropped because Call has already logged a failure.
  Call(methodName, androidJavaClass);
}

std::optional<nlohmann::json> JniUtil::Call(const std::string& methodName, const std::string& androidJavaClass) {
  try {
    auto& bridge = PlatformServices::Native();
    // Being off Android is not treated as a failure, so it returns without a log line.
    if (!bridge.IsAndroid()) return std::nullopt;
    auto result = bridge.CallStatic(androidJavaClass, methodName);
    if (!result) engine::Log::Warning("[JniUtil] " + androidJavaClass + "." + methodName + " failed");
    return result;
  } catch (const std::exception& e) {
    engine::Log::Warning("[JniUtil] " + androidJavaClass + "." + methodName + " failed: " + e.what());
    return std::nullopt;
  }
}

}  // namespace pluxo::KestroNative::Utils
