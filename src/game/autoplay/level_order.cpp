/*
 * Picks the next level; with followGameLevels at 3, the third call returns nothing, as counting
 * comes first.
 */
#include "game/autoplay/level_order.hpp"

namespace pluxo {

std::optional<int> LevelOrder::After(int level, int gameNext) {
  ++_levelsDone;
  if (_settings.followGameLevels > 0) {
    if (_levelsDone >= _settings.followGameLevels) return std::nullopt;
    return gameNext;
  }
  if (level >= _settings.levels.last) return std::nullopt;
  return level + 1;
}

}  // namespace pluxo
