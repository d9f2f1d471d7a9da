#include "game/level/level_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "game/level/ball_destroyer.hpp"
#include "game/level/bit_stopper.hpp"
#include "game/level/gem_bit.hpp"
#include "game/level/level_piece.hpp"

namespace pluxo {

void RegisterLevelComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  RegisterLevelPiece();
  registry.Register<BitStopper>("BitStopper");
  registry.Register<BallDestroyer>("BallDestroyer");
  registry.Register<GemBit>("GemBit").Field("Value", &GemBit::Value);
}

}  // namespace pluxo
