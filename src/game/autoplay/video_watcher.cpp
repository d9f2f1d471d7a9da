#include "game/autoplay/video_watcher.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/platform/desktop_rewarded_video_network.hpp"
#include "game/platform/desktop_video_overlay.hpp"
#include "game/platform/platform_services.hpp"

namespace pluxo {

DesktopVideoOverlay* VideoWatcher::VideoOnScreen() {
  auto* desktop = dynamic_cast<DesktopRewardedVideoNetwork*>(&PlatformServices::RewardedVideos());
  return desktop ? desktop->overlay() : nullptr;
}

bool VideoWatcher::Watch() {
  if (_isWatching && !_watching.get()) {
    // The video watched has left the screen.
    _isWatching = false;
    ++_counts.watched;
    if (_watchingEarned) {
      switch (_watchingFor) {
        case RewardType::Continue:
          ++_counts.continues;
          break;
        case RewardType::GemMultiplier:
          ++_counts.gemsTripled;
          break;
        case RewardType::Skin:
          ++_counts.skins;
          break;
      }
    }
  }
  if (_lifting) {
    // The close button's tap comes up, and that is the click.
    _finger->Lift();
    _lifting = false;
    return true;
  }
  DesktopVideoOverlay* overlay = _watching.get();
  if (!overlay && (overlay = VideoOnScreen())) {
    _watching = overlay;
    _isWatching = true;
    _watchingEarned = false;
    // The purpose of the last request, which is the one on screen.
    if (const GameController* game = GameController::Instance) _watchingFor = game->rewardType;
  }
  if (!overlay) return false;
  _watchingEarned = _watchingEarned || overlay->earned();
  if (_finger->down()) {
    // A touch still down from before the video: nothing is tapped through a video.
    _finger->Lift();
  } else if (overlay->earned()) {
    TapClose(*overlay);
  }
  return true;
}

void VideoWatcher::TapClose(const DesktopVideoOverlay& overlay) {
  const engine::Button* close = overlay.CloseButton.get();
  if (!close || !close->gameObject().activeInHierarchy()) return;
  const auto* rect = close->gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  engine::Vector3 corners[4];
  rect->GetWorldCorners(corners);
  if (_finger->PutDown({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f})) _lifting = true;
}

}  // namespace pluxo
