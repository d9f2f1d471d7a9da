#pragma once

#include <utility>

#include "engine/scene/ref.hpp"
#include "game/ads/rewarded_video_rules.hpp"
#include "game/platform/rewarded_video_network.hpp"

namespace pluxo {

// Pays the completed video on screen, once, for the purpose it was shown for: the game
// controller's hand-over and the rewarded-video analytics. A completion with no video waiting
// for it (a repeat, or one after its close) logs one line under `tag` and pays nothing.
void PayOnce(ShownVideo& shown, const char* tag);

// `events`, each run only while `owner` is alive: the network outlives the scene's components.
template <class Owner>
RewardedVideoNetwork::Events WhileAlive(engine::Ref<Owner> owner, RewardedVideoNetwork::Events events) {
  auto guard = [owner](auto handler) {
    return [owner, handler = std::move(handler)](const auto&... arguments) {
      if (owner.get() && handler) handler(arguments...);
    };
  };
  RewardedVideoNetwork::Events guarded;
  guarded.loaded = guard(std::move(events.loaded));
  guarded.failedToLoad = guard(std::move(events.failedToLoad));
  guarded.shown = guard(std::move(events.shown));
  guarded.failedToShow = guard(std::move(events.failedToShow));
  guarded.completedWithReward = guard(std::move(events.completedWithReward));
  guarded.closed = guard(std::move(events.closed));
  return guarded;
}

}  // namespace pluxo
