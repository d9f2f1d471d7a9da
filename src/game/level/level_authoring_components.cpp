/*
 * Ties the string names of the level piece creators and their fields to C++ types and member
 * pointers in the shared component registry. One function does this in three independent chains of
 * calls and keeps no state of its own.
 */
#include "game/level/level_authoring_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "game/level/circle_piece_creator.hpp"
#include "game/level/cube_piece_creator.hpp"
#include "game/level/level_piece_creator.hpp"

namespace pluxo {

void RegisterLevelAuthoringComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  registry.Register<LevelPieceCreator>("LevelPieceCreator")
      .Field("Length", &LevelPieceCreator::Length)
      .Field("IsTrigger", &LevelPieceCreator::IsTrigger)
      .Field("TriggerDistance", &LevelPieceCreator::TriggerDistance)
      .Field("PrefabName", &LevelPieceCreator::PrefabName)
      .Field("PieceDifficulty", &LevelPieceCreator::PieceDifficulty);
  // CirclePieceCreator and CubePieceCreator both list Offsets, Scales and SelectedBitIndex, but
  // each binds them through its own type, so a field added to one chain does not appear in the
  // other.
  registry.Register<CirclePieceCreator>("CirclePieceCreator")
      .Field("Radius", &CirclePieceCreator::Radius)
      .Field("Angle", &CirclePieceCreator::Angle)
      .Field("RotateBits", &CirclePieceCreator::RotateBits)
      .Field("Offsets", &CirclePieceCreator::Offsets)
      .Field("Scales", &CirclePieceCreator::Scales)
      .Field("SelectedBitIndex", &CirclePieceCreator::SelectedBitIndex);
  registry.Register<CubePieceCreator>("CubePieceCreator")
      .Field("Dimensions", &CubePieceCreator::Dimensions)
      .Field("Offsets", &CubePieceCreator::Offsets)
      .Field("Scales", &CubePieceCreator::Scales)
      .Field("SelectedBitIndex", &CubePieceCreator::SelectedBitIndex);
}

}  // namespace pluxo
