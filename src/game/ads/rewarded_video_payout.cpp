/*
 * Turns a completion into at most one payment by emptying the shown-video record first.
 */
#include "game/ads/rewarded_video_payout.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "game/analytics/analytics.hpp"
#include "game/game_flow/game_controller.hpp"

namespace pluxo {

void PayOnce(ShownVideo& shown, const char* tag) {
  const std::optional<RewardType> purpose = shown.TakeForCompletion();
  if (!purpose) {
    engine::Log::Warning(
        std::string(tag) +
        "A completion came with no video waiting for it (a repeat, or after its close); nothing is paid");
    return;
  }
  // The purpose is already taken, so a repeated completion during this call finds nothing to pay.
  GameController::OnRewardedFinished(*purpose);
  Analytics::OnRewardedVideoShown();
}

}  // namespace pluxo
