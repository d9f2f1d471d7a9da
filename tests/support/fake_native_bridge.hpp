/*
 * Plays the native side of the game in tests: it answers from public switches and records the
 * calls it accepts. The game reaches it through PlatformServices, while the test keeps the pointer
 * returned by the install function to set answers and read the records. Installing and
 * uninstalling also reset three native helper classes, because their state is static and would
 * otherwise carry over from one test to the next.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/native/kestro_android_vibrations.hpp"
#include "game/native/kestro_rate_popup.hpp"
#include "game/native/taptic_manager.hpp"
#include "game/platform/native_bridge.hpp"
#include "game/platform/platform_services.hpp"

namespace testing_support {

// Records what reaches the native side; each answer can be switched to a failure.
class FakeNativeBridge final : public pluxo::NativeBridge {
 public:
  struct MethodCall {
    pluxo::NativeObjectId object;
    std::string method;
    pluxo::NativeArgument argument;
  };

  bool android = true;
  std::optional<std::string> activity = "TestActivity";
  bool failNewObject = false;
  bool throwOnCall = false;
  // Given by both CallStatic forms whatever class or method is asked for; an empty optional makes
  // them return no value.
  std::optional<nlohmann::json> staticResult = nlohmann::json(7);
  std::optional<int> sdkInt = 31;

  std::vector<std::string> created;  // class names, in order
  struct StaticCall {
    std::string className;
    std::string method;
    std::vector<pluxo::NativeArgument> arguments;
  };

  std::vector<MethodCall> calls;
  int staticCalls = 0;
  std::vector<StaticCall> staticCallsWithArguments;

  bool IsAndroid() const override { return android; }
  std::optional<std::string> CurrentActivity() override { return activity; }
  pluxo::NativeObjectId NewObject(const std::string& className, const std::string&) override {
    if (failNewObject) return 0;
    created.push_back(className);
    // Ids count from 1, since 0 is the failure answer: the first object gets 1, the second 2, and
    // id n belongs to created[n - 1].
    return created.size();
  }
  bool CallMethod(pluxo::NativeObjectId object, const std::string& method,
                  const pluxo::NativeArgument& argument) override {
    // Throws before recording, so a failed call leaves nothing in calls.
    if (throwOnCall) throw std::runtime_error("native call failed");
    calls.push_back({object, method, argument});
    return true;
  }
  std::optional<nlohmann::json> CallStatic(const std::string&, const std::string&) override {
    // Counted before the throw, so failed attempts are included. The form with arguments does not
    // touch this counter and records only calls that do not throw.
    ++staticCalls;
    if (throwOnCall) throw std::runtime_error("native call failed");
    return staticResult;
  }
  std::optional<nlohmann::json> CallStatic(const std::string& className, const std::string& method,
                                           std::span<const pluxo::NativeArgument> arguments) override {
    if (throwOnCall) throw std::runtime_error("native call failed");
    // The span only views the caller's storage, so its elements are copied into a vector that
    // outlives the call.
    staticCallsWithArguments.push_back({className, method, {arguments.begin(), arguments.end()}});
    return staticResult;
  }
  std::optional<int> StaticIntField(const std::string&, const std::string&) override { return sdkInt; }

  std::vector<int> Amplitudes() const {
    std::vector<int> out;
    for (const auto& c : calls)
      if (c.method == "vibrate") out.push_back(std::get<int>(c.argument));
    return out;
  }
};

// Installs a fresh fake bridge and a process-start native state; puts both back afterwards.
inline std::shared_ptr<FakeNativeBridge> InstallFakeNativeBridge() {
  auto fake = std::make_shared<FakeNativeBridge>();
  pluxo::PlatformServices::Install(fake);
  pluxo::KestroNative::TapticManager::Reset();
  pluxo::KestroNative::RatePopup::KestroAndroidVibrations::Reset();
  pluxo::KestroNative::RatePopup::KestroRatePopup::Reset();
  return fake;
}

inline void UninstallNativeBridge() {
  // The null pointer is typed so that Install knows which service to clear; a bare nullptr would
  // not say.
  pluxo::PlatformServices::Install(std::shared_ptr<pluxo::NativeBridge>());
  pluxo::KestroNative::TapticManager::Reset();
  pluxo::KestroNative::RatePopup::KestroAndroidVibrations::Reset();
  pluxo::KestroNative::RatePopup::KestroRatePopup::Reset();
}

}  // namespace testing_support
