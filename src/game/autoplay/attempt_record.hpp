#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pluxo {

enum class AttemptResult : uint8_t {
  Won,
  Died,
  Unfinished,  // neither won nor died within the session's time limit for one attempt
};

// "won", "died" or "unfinished".
const char* AttemptResultName(AttemptResult result);

// One try at one level by the autoplay player.
struct AttemptRecord {
  int level = 0;
  int attempt = 1;  // 1 for the level's first try
  AttemptResult result = AttemptResult::Unfinished;
  double gameSeconds = 0;  // game time from the touch that started the level to its end
  int bitsInLevel = 0;
  int bitsSwallowed = 0;
  int gemsCollected = 0;
  int feversStarted = 0;
  int64_t frames = 0;      // frames from that touch to the end
  double wallSeconds = 0;  // real time those frames took
  // The part of it spent simulating (physics, components, tweens), rendering left out.
  double simulationWallSeconds = 0;
  // The level-end screen buttons pressed after it, in order ("lost: Tap to restart").
  std::vector<std::string> screensPassed;
  // Rewarded videos watched at its end, and the rewards of those sat through to the end.
  int videosWatched = 0;
  int continuesEarned = 0;
  int gemsTripled = 0;
  int skinsEarned = 0;
};

}  // namespace pluxo
