/*
 * Forwards a pointer click to SettingsButton::OnEmptyAreaClicked, which ignores it unless the menu
 * is open.
 */
#include "game/ui/settings_menu_empty_clicker.hpp"

#include "game/ui/settings_button.hpp"

namespace pluxo {

void SettingsMenuEmptyClicker::OnPointerClick(const engine::PointerEvent&) {
  if (auto* menu = SettingsButton.get()) menu->OnEmptyAreaClicked();
}

}  // namespace pluxo
