#include "game/ui/settings_button.hpp"

namespace pluxo {

void SettingsButton::Toggle() {}

}  // namespace pluxo
