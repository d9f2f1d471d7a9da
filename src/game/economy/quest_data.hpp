#pragma once

#include <string>

#include "game/economy/quest_type.hpp"

namespace pluxo {

// The unlock condition of a skin: a level, a price or a number of videos, by `type`.
struct QuestData {
  QuestType type = QuestType::ReachLevel;
  std::string questName;
  int value = 0;
};

}  // namespace pluxo
