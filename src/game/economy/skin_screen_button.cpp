/*
 * Passes a click on to the skin catalogue, which opens the page, or logs a warning without one.
 */
#include "game/economy/skin_screen_button.hpp"

#include "engine/core/log.hpp"
#include "game/economy/skin_manager.hpp"

namespace pluxo {

void SkinScreenButton::OnClick() {
  if (SkinManager* manager = SkinManager::instance) {
    manager->OnClickSkinsButton();
    return;
  }
  engine::Log::Warning("[Skin] No skin catalogue in the scene; the skin screen stays closed");
}

}  // namespace pluxo
