/*
 * Pays a swallowed gem's Value into the level's wallet, looked up through the game controller on
 * each call; without a controller or wallet it warns and pays nothing.
 */
#include "game/black_hole/gem_bit.hpp"

#include "engine/core/log.hpp"
#include "game/economy/player_manager.hpp"
#include "game/game_flow/game_controller.hpp"

namespace pluxo {

void GemBit::ConsumeGem() {
  GameController* game = GameController::Instance;
  PlayerManager* wallet = game ? game->PlayerManager.get() : nullptr;
  if (!wallet) {
    engine::Log::Warning("[GemBit] No gem wallet in the scene; " + std::to_string(Value) +
                         (Value == 1 ? " gem is lost" : " gems are lost"));
    return;
  }
  wallet->CollectGem(Value);
}

}  // namespace pluxo
