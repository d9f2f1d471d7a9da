#include "game/level/level_piece.hpp"

#include "engine/assets/component_registry.hpp"
#include "game/level/level_records_json.hpp"

namespace pluxo {

void RegisterLevelPiece() {
  engine::ComponentRegistry::Instance()
      .Register<LevelPiece>("LevelPiece")
      .Field("Length", &LevelPiece::Length)
      .Field("IsTrigger", &LevelPiece::IsTrigger)
      .Field("TriggerDistance", &LevelPiece::TriggerDistance)
      .Field("GemCount", &LevelPiece::GemCount)
      .Field("Blueprints", &LevelPiece::Blueprints);
}

}  // namespace pluxo
