#pragma once

#include "engine/scene/component.hpp"

namespace pluxo {

// The settings menu's stored options.
class SettingsController : public engine::Component {
 public:
  static constexpr const char* VibrationKey = "VibrationOn";

  bool VibrationOn = true;

  void Init();
};

}  // namespace pluxo
