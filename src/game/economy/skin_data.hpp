#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/math/color.hpp"
#include "game/economy/quest_data.hpp"
#include "game/economy/skin_type.hpp"

namespace engine {
class Texture;
struct Sprite;
}  // namespace engine

namespace pluxo {

// A skin of the catalogue. Without a quest it is always unlocked.
struct SkinData {
  SkinData() = default;
  SkinData(std::string name, SkinType type) : skinName(std::move(name)), Type(type) {}
  virtual ~SkinData() = default;

  std::string skinName;
  SkinType Type = SkinType::Hole;
  // The picture of the skin's cell and of the won screen's preview; nullptr when it is missing.
  const engine::Sprite* SkinPanelImage = nullptr;
  int order = 0;
  std::optional<QuestData> questData;
};

// A hole skin: the texture on the hole's material and the speed of its turning clip.
struct HoleSkinData : SkinData {
  std::shared_ptr<engine::Texture> texture;
  float speedMultiplier = 0.5f;
};

struct BallSkinData : SkinData {
  std::shared_ptr<engine::Texture> texture;
};

// A ragdoll-kid skin: the kid's template and its colour.
struct PlayerSkinData : SkinData {
  std::string prefab;
  engine::Color32 color;
};

}  // namespace pluxo
