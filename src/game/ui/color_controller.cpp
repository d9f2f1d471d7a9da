/*
 * Defines the level-passed notification as a call that changes nothing.
 */
#include "game/ui/color_controller.hpp"

namespace pluxo {

void ColorController::OnLevelPassed() {}

}  // namespace pluxo
