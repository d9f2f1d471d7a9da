#pragma once

#include <memory>
#include <string>

#include "game/economy/skin_type.hpp"

namespace engine {
class Texture;
}

namespace pluxo {

// How a skin is unlocked.
enum class QuestType { MultipleVideoWatch = 0, ReachLevel = 1, RewardedVideo = 2, SpendGem = 3 };

// The quest record of a skin.
struct QuestData {
  QuestType type = QuestType::ReachLevel;
  std::string questName;
  int value = 0;
};

// A skin of the catalogue.
struct SkinData {
  std::string skinName;
  SkinType Type = SkinType::Hole;
  // Empty: the skin is always unlocked.
  const QuestData* questData = nullptr;
};

// A skin of the hole: a texture on the hole's material.
struct HoleSkinData : SkinData {
  std::shared_ptr<engine::Texture> texture;
  float speedMultiplier = 0.5f;  // speed of the hole's turning animation
};

}  // namespace pluxo
