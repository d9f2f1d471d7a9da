/*
 * Defines the gem spawn request as a call without effect.
 */
#include "game/ui/start_screen.hpp"

namespace pluxo {

void StartScreen::RequestSpawnGems() {}

}  // namespace pluxo
