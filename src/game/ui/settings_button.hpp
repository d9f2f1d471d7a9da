#pragma once

#include "engine/scene/component.hpp"

namespace pluxo {

// The settings menu button that slides open into a strip of option icons.
class SettingsButton : public engine::Component {
 public:
  bool IsOpen = false;

  void Toggle();
};

}  // namespace pluxo
