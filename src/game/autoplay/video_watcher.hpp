#pragma once

#include <utility>

#include "engine/scene/ref.hpp"
#include "game/autoplay/finger.hpp"
#include "game/shared/reward_type.hpp"

namespace pluxo {

class DesktopVideoOverlay;

// Watches the desktop test network's rewarded videos as a player does: while a video is on
// screen it keeps the finger for itself, sits through the countdown and then taps the close
// button (down, and up in the next frame) through the same input path as any touch. It never
// skips a video. What it watched is counted, by the purpose the game asked for it.
class VideoWatcher {
 public:
  explicit VideoWatcher(Finger& finger) : _finger(&finger) {}

  // One frame's look at the videos on screen; true while one is there or the finger still
  // lifts from its close button, so that nothing else touches meanwhile.
  bool Watch();

  // Videos that have left the screen, and those of them sat through to their reward, by the
  // purpose the game asked for them.
  struct Counts {
    int watched = 0;
    int continues = 0;
    int gemsTripled = 0;
    int skins = 0;
    int earned() const { return continues + gemsTripled + skins; }
  };
  // The videos watched since the last call.
  Counts TakeCounts() { return std::exchange(_counts, {}); }

 private:
  // The game's rewarded-video SDK's video on screen, when that is the desktop test network.
  static DesktopVideoOverlay* VideoOnScreen();
  void TapClose(const DesktopVideoOverlay& overlay);

  Finger* _finger;
  engine::Ref<DesktopVideoOverlay> _watching;
  bool _isWatching = false;
  bool _watchingEarned = false;
  RewardType _watchingFor = RewardType::Continue;
  bool _lifting = false;
  Counts _counts;
};

}  // namespace pluxo
