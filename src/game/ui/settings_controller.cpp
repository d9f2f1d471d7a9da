/*
 * Defines Init as an empty step, so VibrationOn keeps its value.
 */
#include "game/ui/settings_controller.hpp"

namespace pluxo {

void SettingsController::Init() {}

}  // namespace pluxo
