#pragma once

#include <string>

#include "engine/scene/component.hpp"
#include "game/level/difficulty.hpp"

namespace pluxo {

// Authoring parameters of a piece: its extent, trigger, template name and folder. Does
// nothing while the game runs; with debug lines on, PieceGuideLinesSystem calls OnDrawGizmos.
class LevelPieceCreator : public engine::Component {
 public:
  float Length = 0;
  bool IsTrigger = false;
  float TriggerDistance = 0;
  std::string PrefabName;
  Difficulty PieceDifficulty = Difficulty::Easy;

  void OnDrawGizmos();
};

}  // namespace pluxo
