#pragma once

#include <vector>

#include "engine/scene/scene_system.hpp"

namespace pluxo {

class LevelPiece;
class LevelPieceCreator;

// While debug lines are on, draws the guide lines of every live LevelPiece and
// LevelPieceCreator of its scene each frame, before the scene is rendered. With them off a
// frame costs one check.
class PieceGuideLinesSystem : public engine::SceneSystem {
 public:
  void OnUpdate(engine::Scene& scene) override;

 private:
  // Kept from frame to frame, so that a steady frame allocates nothing.
  std::vector<LevelPiece*> _pieces;
  std::vector<LevelPieceCreator*> _creators;
};

}  // namespace pluxo
