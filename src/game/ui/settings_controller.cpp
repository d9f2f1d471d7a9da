/*
 * Keeps the vibration switch in memory and in the preferences, as 1 or 0.
 */
#include "game/ui/settings_controller.hpp"

#include "engine/prefs/prefs.hpp"
#include "game/native/taptic_manager.hpp"
#include "game/platform/platform_services.hpp"

namespace pluxo {

void SettingsController::Init() {
  const int fresh = PlatformServices::Native().IsAndroid() ? 0 : 1;
  // Only 1 reads as on; a different stored number counts as off.
  VibrationOn = engine::Prefs::GetInt(VibrationKey, fresh) == 1;
}

bool SettingsController::ToggleVibration() {
  VibrationOn = !VibrationOn;
  engine::Prefs::SetInt(VibrationKey, VibrationOn ? 1 : 0);
  if (VibrationOn) KestroNative::TapticManager::Selection();
  return VibrationOn;
}

}  // namespace pluxo
