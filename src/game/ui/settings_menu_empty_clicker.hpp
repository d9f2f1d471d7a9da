#pragma once

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/pointer_handlers.hpp"

namespace pluxo {

class SettingsButton;

// The full-screen click catcher behind the open settings menu (beside a graphic that raycasts):
// a tap on it closes the menu.
class SettingsMenuEmptyClicker : public engine::Component, public engine::PointerClickHandler {
 public:
  engine::Ref<pluxo::SettingsButton> SettingsButton;

  void OnPointerClick(const engine::PointerEvent& e) override;
};

}  // namespace pluxo
