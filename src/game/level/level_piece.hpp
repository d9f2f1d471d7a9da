#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/transform.hpp"
#include "game/level/level_piece_blueprint.hpp"
#include "game/level/piece_color_map.hpp"

namespace pluxo {

// One authored piece of the track, on the piece's root object. It carries the blueprints of
// its bits rather than the bits themselves, fills itself with live bits when the level runner
// asks, starts the animations of its subtree as the protected character comes near, and gives
// its bits back to the pool when it is torn down.
class LevelPiece : public engine::Component {
 public:
  static constexpr const char* AssetPath = "LevelBits/";
  static constexpr int DefaultObjectLayer = 9;

  float Length = 0;  // extent along the track (world z)
  bool IsTrigger = false;
  float TriggerDistance = 0;
  int GemCount = 0;
  std::vector<LevelPieceBlueprint> Blueprints;

  // Creates every blueprint's bit, from the object pool or from its template, then tells the
  // subtree's animations. Each bit's body enters the world asleep. Returns how many bits were made.
  int Generate(bool usePool);
  void SetMaterials(PieceColorMap pieceColors) { _pieceColors = std::move(pieceColors); }
  const PieceColorMap& pieceColors() const { return _pieceColors; }

  // Triggers the subtree's animations once the character is within TriggerDistance.
  void CheckForTrigger(float currentBallZ);
  // Depth-first, pre-order: the animations on `root`, then those of each child in order.
  void TriggerAnimations(engine::Transform& root);
  // The animations on `root` itself.
  void CheckForRootAnimationScript(engine::Transform& root);

  // Every bit under the piece goes back to the pool.
  void Destroy();
  // Presentation set-up: every descendant is destroyed.
  void DestroyMarketing();

  // The piece's extent and trigger point as guide lines (see PieceGuideLinesSystem).
  void OnDrawGizmos();

 private:
  engine::SceneObject* CreateBit(const LevelPieceBlueprint& blueprint, engine::Transform& parent, bool usePool);
  void ApplyMaterial(engine::SceneObject& bit, const LevelPieceBlueprint& blueprint) const;

  PieceColorMap _pieceColors;
};

// Registers LevelPiece and its fields, so piece templates load with their data.
void RegisterLevelPiece();

}  // namespace pluxo
