#pragma once

#include <memory>
#include <string>

#include "game/platform/background_work.hpp"
#include "game/platform/desktop_video_network_settings.hpp"
#include "game/platform/rewarded_video_network.hpp"

namespace pluxo {

class DesktopVideoOverlay;

// A test ad network that really runs on the desktop: a load is answered after the settings'
// delay by background work (a worker thread, or the main loop where there are no threads), and
// a shown video is a full-screen overlay with a countdown
// (DesktopVideoOverlay) that pays once the player has sat through it. Every event reaches the
// game through the main-thread hand-over, at the end of a frame. The settings decide the answer
// (a video, no fill, a load error, a video that closes early).
class DesktopRewardedVideoNetwork final : public RewardedVideoNetwork {
 public:
  explicit DesktopRewardedVideoNetwork(DesktopVideoNetworkSettings settings);

  void Start(const Zones& zones, Events events, engine::Scene& scene) override;
  bool IsInitialised() const override;
  void Load(const std::string& zone) override;
  bool IsReady(const std::string& zone) const override;
  void Show(const std::string& zone) override;
  void SetPaused(bool paused) override;
  void OpenTestSuite(const std::vector<std::string>& zones) override;
  void Destroy() override;

  // The video on screen, or nullptr.
  DesktopVideoOverlay* overlay() const;
  const DesktopVideoNetworkSettings& settings() const;

  // The main-thread state, shared with the actions posted to the hand-over.
  struct Core;

 private:
  std::shared_ptr<Core> _core;
  // Answers loads from Start until Destroy; dropping it drops the loads not answered yet.
  std::unique_ptr<BackgroundWork> _loads;
};

}  // namespace pluxo
