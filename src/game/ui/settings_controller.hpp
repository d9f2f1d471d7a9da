#pragma once

#include "engine/scene/component.hpp"

namespace pluxo {

// The settings menu's stored options: whether haptic feedback is on.
class SettingsController : public engine::Component {
 public:
  static constexpr const char* VibrationKey = "VibrationOn";

  bool VibrationOn = true;

  // Reads the stored setting. Never stored: off on the device (a fresh install starts without
  // vibration), on elsewhere.
  void Init();
  // Flips and stores the setting; turning it on plays the selection haptic once as feedback.
  // Returns the new state.
  bool ToggleVibration();
};

}  // namespace pluxo
