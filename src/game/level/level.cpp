#include "game/level/level.hpp"

namespace pluxo {

void Level::ResetLevelToReplay(std::optional<LevelMeta> /*newLevel*/) {}

void Level::StartLevel(bool /*startOnRewardedWatched*/) {}

void Level::Died(engine::Vector3 /*killerItemPos*/) {}

void Level::ResetOnRewardedWatched() {}

LevelPiece* Level::FindPieceOnZ(float /*z*/, int& index) {
  index = -1;
  return nullptr;
}

void Level::MoveBitToKilledAnimationRoot(engine::Transform& bit) {
  if (auto* root = KilledAnimRoot.get()) bit.SetParent(root, /*worldPositionStays=*/true);
}

void Level::SetTouchEnabled(bool /*enable*/) {}

}  // namespace pluxo
