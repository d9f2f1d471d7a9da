/*
 * Makes the level runtime's component types known to the shared registry by name and binds the
 * fields a scene can set to their members. A single function registers them in sequence, leaving
 * the piece type to its own registration function.
 */
#include "game/level/level_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "engine/render/render_json.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/character/protect_ball.hpp"
#include "game/level/ball_destroyer.hpp"
#include "game/level/bit_stopper.hpp"
#include "game/level/level.hpp"
#include "game/level/level_bit_swapper.hpp"
#include "game/level/level_creator.hpp"
#include "game/level/level_piece.hpp"
#include "game/level/marketing_levels.hpp"

namespace pluxo {

void RegisterLevelComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  RegisterLevelPiece();
  registry.Register<BitStopper>("BitStopper");
  registry.Register<BallDestroyer>("BallDestroyer");
  // Only the members set in the scene are bound. Pieces, BallZ, Speed and the totals are run state
  // and stay out. GenerateBallOffset and LevelFinishOffset start from their in-class values, 3 and
  // 0.5.
  registry.Register<Level>("Level")
      .Field("MarketingLevels", &Level::MarketingLevels)
      .Field("GenerateBallOffset", &Level::GenerateBallOffset)
      .Field("LevelFinishOffset", &Level::LevelFinishOffset)
      .Field("MainCam", &Level::MainCam)
      .Field("ProtectBall", &Level::ProtectBall)
      .Field("BlackHole", &Level::BlackHole)
      .Field("FinishLine", &Level::FinishLine)
      .Field("KilledAnimRoot", &Level::KilledAnimRoot)
      .Field("Confetti0", &Level::Confetti0)
      .Field("Confetti1", &Level::Confetti1)
      .Field("PieceColor0", &Level::PieceColor0)
      .Field("PieceColor1", &Level::PieceColor1);
  registry.Register<MarketingLevels>("MarketingLevels")
      .Field("Pieces", &MarketingLevels::Pieces)
      .Field("LengthOffset", &MarketingLevels::LengthOffset);
  registry.Register<LevelBitSwapper>("LevelBitSwapper")
      .Field("SelectedFindIndex", &LevelBitSwapper::SelectedFindIndex)
      .Field("SelectedReplaceIndex", &LevelBitSwapper::SelectedReplaceIndex);
  // No fields are bound, so the data folder and the experiment callback that LevelCreator uses are
  // not scene fields registered here.
  registry.Register<LevelCreator>("LevelCreator");
}

}  // namespace pluxo
