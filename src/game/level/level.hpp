#pragma once

#include <optional>

#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"
#include "game/level/level_meta.hpp"

namespace pluxo {

class BlackHole;
class LevelPiece;
class ProtectBall;

// The level runner: builds the track of the current level and moves the player group along it.
class Level : public engine::Component {
 public:
  engine::Ref<pluxo::ProtectBall> ProtectBall;
  engine::Ref<pluxo::BlackHole> BlackHole;
  int TotalGemCount = 0;
  // Bits of all pieces of the built level.
  int TotalBitCount = 0;
  float BallZ = 0;

  // Rebuilds the track; with no level given the same level is built again.
  void ResetLevelToReplay(std::optional<LevelMeta> newLevel = std::nullopt);
  void StartLevel(bool startOnRewardedWatched);
  void Died(engine::Vector3 killerItemPos);
  void ResetOnRewardedWatched();
  // The piece whose extent holds `z`, or nullptr with index -1.
  LevelPiece* FindPieceOnZ(float z, int& index);
  void MoveBitToKilledAnimationRoot(engine::Transform& bit);
  void SetTouchEnabled(bool enable);
};

}  // namespace pluxo
