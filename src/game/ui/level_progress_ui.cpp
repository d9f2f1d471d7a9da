#include "game/ui/level_progress_ui.hpp"

namespace pluxo {

void LevelProgressUI::UpdateLevel(int /*currentLevel*/, float /*progress*/, bool /*animate*/) {}
void LevelProgressUI::UpdateProgress(float /*progress*/, bool /*animate*/) {}
void LevelProgressUI::SetColor(const Pair<engine::Color, engine::Color>& /*colors*/) {}

}  // namespace pluxo
