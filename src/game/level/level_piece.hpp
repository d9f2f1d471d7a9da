#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "game/level/level_piece_blueprint.hpp"

namespace pluxo {

// One authored piece of the track, on the piece's root object. It carries the blueprints of
// its bits rather than the bits themselves.
class LevelPiece : public engine::Component {
 public:
  static constexpr const char* AssetPath = "LevelBits/";
  static constexpr int DefaultObjectLayer = 9;

  float Length = 0;  // extent along the track (world z)
  bool IsTrigger = false;
  float TriggerDistance = 0;
  int GemCount = 0;
  std::vector<LevelPieceBlueprint> Blueprints;
};

// Registers LevelPiece and its fields, so piece templates load with their data.
void RegisterLevelPiece();

}  // namespace pluxo
