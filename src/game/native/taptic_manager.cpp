/*
 * Passes the enum values on as vibration intensities, so Light, Success and a selection all send
 * 0, while Heavy and Error both send 2.
 */
#include "game/native/taptic_manager.hpp"

#include "game/native/kestro_android_vibrations.hpp"

namespace pluxo::KestroNative {

using KestroNative::RatePopup::KestroAndroidVibrations;

bool TapticManager::_isAndroidInit = false;

void TapticManager::EnsureInit() {
  if (_isAndroidInit) return;
  KestroAndroidVibrations::Init();
  // Set even when Init made no object, so setup is not tried again until Reset.
  _isAndroidInit = true;
}

void TapticManager::Impact(ImpactFeedback style) {
  EnsureInit();
  KestroAndroidVibrations::Vibrate(static_cast<int>(style));
}

void TapticManager::Notification(NotificationFeedback type) {
  EnsureInit();
  KestroAndroidVibrations::Vibrate(static_cast<int>(type));
}

void TapticManager::Selection() {
  EnsureInit();
  KestroAndroidVibrations::Vibrate(0);
}

}  // namespace pluxo::KestroNative
