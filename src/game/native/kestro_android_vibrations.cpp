/*
 * Keeps one native object id for the whole process, with 0 meaning that there is none. Init has to
 * store an id before Vibrate has any effect, and Vibrate neither calls Init nor logs when the id
 * is 0.
 */
#include "game/native/kestro_android_vibrations.hpp"

#include "engine/core/log.hpp"
#include "game/native/jni_util.hpp"
#include "game/platform/platform_services.hpp"

namespace pluxo::KestroNative::RatePopup {

NativeObjectId KestroAndroidVibrations::_class = 0;

void KestroAndroidVibrations::Init() {
  auto activity = Utils::JniUtil::CurrentActivity();
  if (!activity) {
    engine::Log::Warning("[Vibrations] No current activity; vibrations stay off");
    return;
  }
  try {
    _class = PlatformServices::Native().NewObject(ClassName, *activity);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[Vibrations] The vibration object could not be made: ") + e.what());
    // Control goes on to the check below, so an exception is logged twice, while a returned 0 is
    // logged once.
    _class = 0;
  }
  if (_class == 0) engine::Log::Warning("[Vibrations] The vibration object could not be made; vibrations stay off");
}

void KestroAndroidVibrations::Vibrate(int intensity) {
  if (_class == 0) return;
  // A negative intensity maps into 0..2 as well, so the amplitude stays within 1..255.
  const int step = ((intensity % 3) + 3) % 3;
  try {
    // Steps 0, 1 and 2 give 1, 128 and 255. An intensity of -1 becomes step 2 and so 255.
    PlatformServices::Native().CallMethod(_class, "vibrate", NativeArgument{step * 127 + 1});
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[Vibrations] vibrate failed: ") + e.what());
  }
}

}  // namespace pluxo::KestroNative::RatePopup
