#pragma once

#include <utility>

#include "engine/scene/ref.hpp"
#include "game/autoplay/finger.hpp"

namespace pluxo {

class DesktopVideoOverlay;

// Watches the desktop test network's rewarded videos as a player does: while a video is on
// screen it keeps the finger for itself, sits through the countdown and then taps the close
// button (down, and up in the next frame) through the same input path as any touch. It never
// skips a video. What it watched is counted.
class VideoWatcher {
 public:
  explicit VideoWatcher(Finger& finger) : _finger(&finger) {}

  // One frame's look at the videos on screen; true while one is there or the finger still
  // lifts from its close button, so that nothing else touches meanwhile.
  bool Watch();

  struct Counts {
    int watched = 0;  // videos that have left the screen
    int paid = 0;     // those of them that were sat through to their reward
  };
  // The videos watched since the last call.
  Counts TakeCounts() { return std::exchange(_counts, {}); }

 private:
  // The rewarded-video SDKs' video on screen, when they are the desktop test network.
  static DesktopVideoOverlay* VideoOnScreen();
  void TapClose(const DesktopVideoOverlay& overlay);

  Finger* _finger;
  engine::Ref<DesktopVideoOverlay> _watching;
  bool _isWatching = false;
  bool _watchingEarned = false;
  bool _lifting = false;
  Counts _counts;
};

}  // namespace pluxo
