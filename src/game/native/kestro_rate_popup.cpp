/*
 * Shows a native dialog through an object that is made on demand and whose id is kept in a static,
 * 0 meaning none yet.
 */
#include "game/native/kestro_rate_popup.hpp"

#include "engine/core/log.hpp"
#include "game/native/jni_util.hpp"
#include "game/platform/platform_services.hpp"

namespace pluxo::KestroNative::RatePopup {

NativeObjectId KestroRatePopup::_class = 0;

void KestroRatePopup::ShowRatePopup() {
  try {
    auto& bridge = PlatformServices::Native();
    if (_class == 0) {
      auto activity = Utils::JniUtil::CurrentActivity();
      if (activity) _class = bridge.NewObject(AndroidClassName, *activity);
    }
    // Covers both a missing activity and a NewObject that returned 0.
    if (_class == 0) {
      engine::Log::Warning("[RatePopup] The rate dialog object could not be made; nothing is shown");
      return;
    }
    // If this throws, the id stays set, so the next call reuses the object instead of making
    // another.
    bridge.CallMethod(_class, "show", NativeArgument{std::string(ProductName)});
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[RatePopup] The rate dialog failed: ") + e.what());
  }
}

}  // namespace pluxo::KestroNative::RatePopup
